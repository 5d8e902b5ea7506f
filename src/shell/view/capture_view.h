// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "document/capture_doc.h"
#include "platform/rect.h"
#include "shell/qt/command_target.h"

class QPrinter;

namespace quillon {

class CDrawingTools;
class CViewExchange;

// Where a picture of imageW x imageH is painted in a client area: centred,
// never left of or above the origin.
Rect PicturePlacement(int clientW, int clientH, int imageW, int imageH);

// Where a w x h picture is printed on a page horzRes device pixels wide at
// dpiX x dpiY: the full width, the height keeping the picture's proportions.
Rect PrintPlacement(int horzRes, int dpiX, int dpiY, int imageW, int imageH);

inline constexpr QRgb kEmptyPaneColour = 0xFFC0C0C0;   // RGB(192, 192, 192)
inline constexpr QRgb kPictureGroundColour = 0xFFD0D0D0;  // RGB(208, 208, 208)

// The right-hand pane: paints the document's picture and receives the picture
// and capture commands.
class CQuillonCaptureView : public QAbstractScrollArea,
                            public CDocumentObserver,
                            public CCommandTarget {
  Q_OBJECT

 public:
  explicit CQuillonCaptureView(CQuillonCaptureDoc* document, QWidget* parent = nullptr);
  ~CQuillonCaptureView() override;

  CQuillonCaptureDoc* GetDocument() const { return m_pDocument; }

  void OnInitialUpdate();
  void OnUpdate(CDocumentObserver* sender) override;
  // The scrollable size in pixels; pages are a tenth of it, lines a hundredth.
  void SetScrollSizes(int width, int height);
  QSize GetTotalSize() const { return m_totalSize; }

  // Further handlers of the view's commands (capture commands and timers,
  // accents, exchange). Each command is offered to them in the order added,
  // before the view's own handlers.
  void AddCommandHandler(std::unique_ptr<CCommandTarget> handler);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;

  // The exchange and accent commands, the drag-out and the drops.
  CViewExchange* exchange() const { return m_pExchange.get(); }
  // The drawing tools and their toolbar.
  CDrawingTools* drawingTools() const { return m_pDrawing.get(); }
  // The printer settings shared with print setup.
  void SetPrinterSource(std::function<QPrinter&()> source) { m_printer = std::move(source); }
  // Paints the picture onto a printer's page.
  void PrintTo(QPrinter* printer);

  // Where the picture was last painted, in the view's scrolled coordinates.
  Rect m_rcPicture;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void OnDraw(QPainter& painter);
  void OnPrint(int id);
  void UpdateScrollBars();

  CQuillonCaptureDoc* m_pDocument;
  QSize m_totalSize;
  std::vector<std::unique_ptr<CCommandTarget>> m_handlers;
  std::unique_ptr<CViewExchange> m_pExchange;  // asked after m_handlers
  std::unique_ptr<CDrawingTools> m_pDrawing;   // sees the mouse before m_pExchange
  std::function<QPrinter&()> m_printer;
};

}  // namespace quillon
