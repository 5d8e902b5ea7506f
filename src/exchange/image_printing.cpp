// SPDX-License-Identifier: MIT
#include "exchange/image_printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "document/capture_doc.h"
#include "platform/qt/draw_rgb.h"

namespace quillon {

// Scales a picture to the full page width and paints it through QPainter. The print dialog and the
// preview both end in PrintPicture, which takes its rectangle from PrintDestination, so paper and
// preview share one layout. A non-positive measurement gives an empty rectangle.
QRect PrintDestination(int pageWidth, int dpiX, int dpiY, int w, int h) {
  if (pageWidth <= 0 || dpiX <= 0 || dpiY <= 0 || w <= 0 || h <= 0) return {};
  // Computed in double because the product can exceed int: a page 4800 wide at 600 x 300 dpi and
  // an 800 x 600 picture give 300 * 4800 * 600 / (600 * 800) = 1800.
  const double height = static_cast<double>(dpiY) * pageWidth * h / (static_cast<double>(dpiX) * w);
  return QRect(0, 0, pageWidth, static_cast<int>(height));
}

bool PrintPicture(QPrinter& printer, const CQuillonCaptureDoc& doc) {
  if (!doc.HasImage()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect dest = PrintDestination(printer.width(), printer.logicalDpiX(),
                                      printer.logicalDpiY(), doc.GetImageWidth(),
                                      doc.GetImageHeight());
  DrawRgb(&painter, doc.m_pImage.get(), doc.GetImageWidth(), doc.GetImageHeight(), dest);
  return painter.end();
}

void PrintWithDialog(QPrinter& printer, const CQuillonCaptureDoc& doc, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  if (dialog.exec() == QDialog::Accepted) PrintPicture(printer, doc);
}

void PrintPreview(QPrinter& printer, const CQuillonCaptureDoc& doc, QWidget* parent) {
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // Emitted while exec() below runs, so the reference to doc stays valid for every repaint.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&doc](QPrinter* target) { PrintPicture(*target, doc); });
  preview.exec();
}

}  // namespace quillon
