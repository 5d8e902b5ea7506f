// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QWidget>

class QPainter;

namespace quillon {

// The zoom of a pinned picture, in integer steps so every shown pixel is a
// whole block of screen pixels (or every n-th picture pixel): 1/4, 1/3, 1/2,
// 1, 2, 3 … 8. `step` is -3 … 7; 0 is 100 %.
struct PinZoom {
  static constexpr int kLeast = -3;
  static constexpr int kMost = 7;
  int step = 0;

  // The shown size of `pixels` picture pixels (at least 1).
  int Scaled(int pixels) const;
  // One wheel notch in or out; stays within the steps.
  PinZoom Stepped(int notches) const;
};

// Opacity in tenths, 2 … 10 (a picture never fades away entirely).
int SteppedOpacity(int tenths, int notches);

// A picture pinned on the screen: a frameless window that stays above the
// others, showing the picture at 100 % in device pixels. Drag moves it; the
// wheel zooms (nearest neighbour), Ctrl with the wheel changes its opacity;
// Ctrl+C copies the picture; the right button's menu copies, saves, closes it
// or every pin; Esc or a double click closes it.
class PinWindow : public QWidget {
  Q_OBJECT

 public:
  // `topLeft` in device-independent pixels of the desktop; `stayAbove` is
  // false where the desktop lets no program keep itself above (Wayland).
  PinWindow(QImage picture, QPoint topLeft, bool stayAbove);

  const QImage& picture() const { return m_picture; }
  PinZoom zoom() const { return m_zoom; }
  int opacityTenths() const { return m_opacity; }

 signals:
  void closeAllRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Resize();
  // Copies the exposed part at 100 % straight into the window's backing store
  // on the program's threads: a large pin's first paint fills a fresh shared
  // buffer, whose page faults would otherwise all fall on this thread. False
  // where the paint goes elsewhere (a grab) or the layouts differ.
  bool CopyIntoBackingStore(QPainter& painter, const QRect& exposed);
  void Copy();
  void Save();

  QImage m_picture;
  PinZoom m_zoom;
  int m_opacity = 10;
  QPoint m_dragOffset;
  bool m_dragging = false;
  int m_wheelRemainder = 0;
  bool m_painted = false;
  QElapsedTimer m_sinceMade;
};

}  // namespace quillon
