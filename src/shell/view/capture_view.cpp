// SPDX-License-Identifier: MIT
#include "shell/view/capture_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

#include "shell/qt/draw_rgb.h"
#include "shell/resources/command_ids.h"
#include "shell/view/drawing_tools.h"
#include "shell/view/view_exchange.h"

namespace quillon {

namespace {

bool IsPrintCommand(int id) {
  return id == cmd::kPrint || id == cmd::kPrintDirect || id == cmd::kPrintPreview;
}

}  // namespace

// Centres the picture along each direction with room to spare and otherwise starts at 0. In a
// client 800 wide, a picture of 600 starts at 100 and one of 1000 at 0.
Rect PicturePlacement(int clientW, int clientH, int imageW, int imageH) {
  const int x = std::max(0, (clientW - imageW) / 2);
  const int y = std::max(0, (clientH - imageH) / 2);
  return Rect{x, y, x + imageW, y + imageH};
}

// Fills the page width and scales the height to keep the proportions even where the two
// resolutions differ. With horzRes 2000, 300 dpi both ways and a picture of 1000 by 500, the
// height is 1000.
Rect PrintPlacement(int horzRes, int dpiX, int dpiY, int imageW, int imageH) {
  // Prevents a division by zero below; the result then has no height.
  if (dpiX <= 0 || imageW <= 0) return Rect{0, 0, horzRes, 0};
  // Computed in double because the product can exceed an int: 600 * 4800 * 3000 is already
  // 8,640,000,000.
  const double height = static_cast<double>(dpiY) * horzRes * imageH / (static_cast<double>(dpiX) * imageW);
  return Rect{0, 0, horzRes, static_cast<int>(height)};
}

CQuillonCaptureView::CQuillonCaptureView(CQuillonCaptureDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDocument(document) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // The paint fills every pixel; no background erase first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  m_pDocument->AddObserver(this);
  m_pExchange = std::make_unique<CViewExchange>(*this);
  // Made after the exchange: its event filter sees a press first.
  m_pDrawing = std::make_unique<CDrawingTools>(*this);
}

CQuillonCaptureView::~CQuillonCaptureView() {
  // Unregistering comes first, since OnUpdate uses m_pDrawing, which the next line destroys.
  m_pDocument->RemoveObserver(this);
  m_pDrawing.reset();
}

void CQuillonCaptureView::OnInitialUpdate() {
  SetScrollSizes(m_pDocument->GetImageWidth(), m_pDocument->GetImageHeight());
}

// The drawing tools hear of each update, but without an image the scroll sizes stay as they are.
void CQuillonCaptureView::OnUpdate(CDocumentObserver* /*sender*/) {
  m_pDrawing->OnDocumentUpdate();
  if (!m_pDocument->HasImage()) return;
  SetScrollSizes(m_pDocument->GetImageWidth(), m_pDocument->GetImageHeight());
  viewport()->update();
}

void CQuillonCaptureView::SetScrollSizes(int width, int height) {
  m_totalSize = QSize(std::max(0, width), std::max(0, height));
  UpdateScrollBars();
}

// A picture 1000 wide in a viewport of 400 gets the range 0 to 600, a page step of 100 and a
// single step of 10. The lower bound of 1 keeps small pictures from getting a step of 0.
void CQuillonCaptureView::UpdateScrollBars() {
  const QSize client = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, std::max(0, m_totalSize.width() - client.width()));
  v->setRange(0, std::max(0, m_totalSize.height() - client.height()));
  h->setPageStep(std::max(1, m_totalSize.width() / 10));
  v->setPageStep(std::max(1, m_totalSize.height() / 10));
  h->setSingleStep(std::max(1, m_totalSize.width() / 100));
  v->setSingleStep(std::max(1, m_totalSize.height() / 100));
}

void CQuillonCaptureView::AddCommandHandler(std::unique_ptr<CCommandTarget> handler) {
  m_handlers.push_back(std::move(handler));
}

bool CQuillonCaptureView::HandlesCommand(int id) const {
  if (id == cmd::kEditCopy || IsPrintCommand(id)) return true;
  if (m_pExchange->HandlesCommand(id) || m_pDrawing->HandlesCommand(id)) return true;
  return std::any_of(m_handlers.begin(), m_handlers.end(),
                     [id](const auto& handler) { return handler->HandlesCommand(id); });
}

// The added handlers are asked first, in the order they were added, so one of them can take over a
// built-in command. A new command must also be known to HandlesCommand.
bool CQuillonCaptureView::OnCommand(int id) {
  for (const auto& handler : m_handlers)
    if (handler->OnCommand(id)) return true;
  if (m_pDrawing->OnCommand(id)) return true;
  if (id == cmd::kEditCopy) {
    m_pDocument->CopyToClipboard(this);
    return true;
  }
  if (IsPrintCommand(id)) {
    OnPrint(id);
    return true;
  }
  return m_pExchange->OnCommand(id);
}

void CQuillonCaptureView::OnPrint(int id) {
  // Keeps a printer made here alive until the method returns; one supplied by m_printer is only
  // borrowed.
  std::unique_ptr<QPrinter> own;
  QPrinter* printer = nullptr;
  if (m_printer) {
    printer = &m_printer();
  } else {
    own = std::make_unique<QPrinter>();
    printer = own.get();
  }
  if (id == cmd::kPrintPreview) {
    QPrintPreviewDialog preview(printer, window());
    // The preview can emit this signal more than once, for example after a change of page layout,
    // so PrintTo must be repeatable.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { PrintTo(target); });
    preview.exec();
    return;
  }
  // Only kPrint shows the dialog; kPrintDirect goes straight to the printer's current settings.
  if (id == cmd::kPrint) {
    QPrintDialog dialog(printer, window());
    if (dialog.exec() != QDialog::Accepted) return;
  }
  PrintTo(printer);
}

void CQuillonCaptureView::PrintTo(QPrinter* printer) {
  QPainter painter(printer);
  // The painter stays inactive when the printer cannot be started, and there is then nothing to
  // draw on.
  if (!painter.isActive()) return;
  if (!m_pDocument->HasImage()) {
    painter.fillRect(QRect(QPoint(0, 0), viewport()->size()), QColor(kEmptyPaneColour));
    return;
  }
  const int w = m_pDocument->GetImageWidth();
  const int h = m_pDocument->GetImageHeight();
  const Rect dest = PrintPlacement(printer->width(), printer->logicalDpiX(), printer->logicalDpiY(), w, h);
  DrawRgb(&painter, m_pDocument->m_pImage.get(), w, h,
          QRect(dest.left, dest.top, dest.Width(), dest.Height()));
}

bool CQuillonCaptureView::OnUpdateCommand(int id, CCmdUI& ui) {
  for (const auto& handler : m_handlers)
    if (handler->OnUpdateCommand(id, ui)) return true;
  if (m_pExchange->OnUpdateCommand(id, ui) || m_pDrawing->OnUpdateCommand(id, ui)) return true;
  return HandlesCommand(id);  // copy and printing: always enabled
}

void CQuillonCaptureView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  OnDraw(painter);
}

void CQuillonCaptureView::OnDraw(QPainter& painter) {
  const QRect client(QPoint(0, 0), viewport()->size());
  if (!m_pDocument->HasImage()) {
    painter.fillRect(client, QColor(kEmptyPaneColour));
    return;
  }
  // The ground covers the visible area whatever the scroll position, so no
  // strip is left unpainted when only one direction scrolls.
  painter.fillRect(client, QColor(kPictureGroundColour));
  const int w = m_pDocument->GetImageWidth();
  const int h = m_pDocument->GetImageHeight();
  // Kept without the scroll offset, which is subtracted only for drawing: scrolled by 250, a
  // picture placed at 0 is drawn from -250.
  m_rcPicture = PicturePlacement(client.width(), client.height(), w, h);
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect dest(QPoint(m_rcPicture.left, m_rcPicture.top) - scroll, QSize(w, h));
  DrawRgb(&painter, m_pDocument->m_pImage.get(), w, h, dest);
  // Comes after the picture so that the selection lies on top, and gets the scrolled corner so
  // that both move together.
  m_pDrawing->PaintSelection(painter, dest.topLeft());
}

void CQuillonCaptureView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The ranges depend on the viewport's size, so they are worked out again after each resize.
  UpdateScrollBars();
}

// Repaints the whole viewport, because OnDraw takes the picture's position from the scroll bars
// each time.
void CQuillonCaptureView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

}  // namespace quillon
