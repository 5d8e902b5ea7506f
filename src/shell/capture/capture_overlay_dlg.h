// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "capture/screen_scales.h"
#include "capture/selection_geometry.h"
#include "capture/window_picker.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

class CAccessibleLookup;
class WindowTree;
class X11InputGrab;

// The modal overlay over the whole desktop on which the user chooses what to
// capture: a region (with an optional 3x magnifier), a window or control
// (optionally shading the rest), or, in crop mode, a part of a picture shown
// on a grey canvas. It shows a frozen picture and paints its marks over it;
// the capture is cut out of that picture. All coordinates are device pixels
// of the whole desktop.
//
// One window spans every monitor. On X11 no window manager manages it
// (override-redirect): a window manager gives a full-screen window one
// monitor, puts a frame round it and moves the focus on a click elsewhere.
// The overlay grabs the keyboard and the pointer while it is open, so keys
// and clicks reach it on every monitor, and lets go on every way out. Where
// the compositor places every window on one monitor itself (Wayland), the
// overlay is one full-screen window per monitor instead, all showing parts of
// the one frozen picture and sharing one selection. The logic lives in
// CRegionSelection, CWindowPicker and the overlay marks; this widget paints
// and forwards input.
class CCaptureOverlayDlg : public QDialog {
 public:
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  // How long another program's grab (an open menu) may keep the overlay
  // from the keyboard and the pointer before it gives up and cancels.
  static constexpr int kGrabPatienceMs = 2000;

  // The screen to freeze (when no frozen picture is given) and the window tree
  // of window mode, read once before the overlay shows; either may be null.
  CCaptureOverlayDlg(Screen* screen, WindowTree* windows, QWidget* parent = nullptr);
  ~CCaptureOverlayDlg() override;

  // Inputs, set between construction and DoModal.
  Rect m_rcResult;  // a preset rectangle: cut out silently
  bool m_bWindowMode = false;
  bool m_bMagnifier = false;
  bool m_bMask = false;
  const uint8_t* m_pPicture = nullptr;  // RGB rows, crop mode
  int m_nPictureWidth = 0;
  int m_nPictureHeight = 0;
  // Uses this picture of the whole desktop instead of grabbing one.
  void SetFrozenPicture(Bitmap picture) { m_bmpScreen = std::move(picture); }
  // The monitors of the frozen desktop (the screen's, when not given).
  void SetMonitors(std::vector<MonitorInfo> monitors) { m_monitors = std::move(monitors); }
  // The monitors' own pixels, where the back end delivered them.
  void SetFrames(std::vector<MonitorFrame> frames) { m_frames = std::move(frames); }
  // Where window mode asks for controls inside program windows; may be null.
  void SetAccessibleLookup(CAccessibleLookup* lookup) { m_lookup = lookup; }
  // A line shown at the foot of the desktop, saying what the user gets (crop
  // mode shows its own help there).
  void SetNotice(QString text) { m_strNotice = std::move(text); }

  // Runs the overlay; kIdOk or kIdCancel. After kIdOk, m_rcResult is the
  // selection (normalised, not clipped) and m_bmpResult its pixels.
  int DoModal();
  // Whether each monitor gets its own overlay window (see the class comment).
  static bool WindowPerMonitor();
  Bitmap m_bmpResult;
  // In window mode, after kIdOk: the title of the window taken, where known.
  std::string m_strTitle;
  // The selection could not be cut exactly (see CutRegion), so it was cancelled.
  bool m_bNotExact = false;

  // State, visible to tests.
  const Bitmap& FrozenPicture() const { return m_bmpScreen; }
  bool m_bClamp = false;
  Rect m_rcClamp;
  Point m_ptAnchor{-1, -1};
  Point m_ptCurrent{-1, -1};

  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Pane;
  // Where a window of the overlay (this one or a pane) lies: the frozen
  // picture's pixel at its top-left, the picture's pixels per logical pixel
  // there (a window per monitor; one window takes the toolkit's ratio), and
  // its top-left in the desktop's logical pixels.
  struct Part {
    Point origin;
    double density = 1;
    QPoint logicalOrigin;
  };
  // Paints a window's part of the frozen desktop and its marks.
  void PaintPart(QWidget* window, QRect logical, const Part& part);
  // A position in a window as the frozen picture's pixel. Where every monitor
  // has its own window, through the monitor that holds the position, so a
  // drag that leaves the window it started in (which keeps the pointer) is
  // still placed on the monitor it reaches.
  Point PicturePoint(QPointF local, const Part& part) const;
  // Where a corner is taken (a press, a release, Enter): `device` made exact
  // where a scaled toolkit rounded it.
  Point ExactPoint(Point device) const;
  // The corner that follows the pointer.
  Point PointerCorner() const;
  void Pressed(Qt::MouseButton button, bool doubleClick, Point device);
  void Released(Qt::MouseButton button, Point device);
  void OpenPerMonitor();
  // Repaints everything, on every window of the overlay.
  void UpdateAll();
  void Freeze();
  void BuildCropCanvas();
  void OpenOnScreen();
  void GrabInput();
  void PointerMoved(Point p, bool buttonHeld = false);
  void PointerEntered(Point p);
  void SearchWindow(Point p);
  void ShowHighlight();
  void ToggleMagnifier();
  // A left click, its release or Enter on the selection (the selection's
  // Press, Release, ConfirmDoubleClick or Confirm): finishes when it is
  // complete, else redraws what changed.
  void ConfirmSelection(const std::function<bool(CRegionSelection&)>& step);
  // The font of the selection's size, in device pixels.
  QFont SizeLabelFont() const;
  void PaintSizeLabel(QImage& image, Rect area) const;
  void Finish();
  // The rectangle of the two corners and its part of the frozen picture;
  // false, keeping the old result, when it has no area on the screen.
  bool TakeSelection();
  void UpdateCursor();
  void SyncCorners();
  void UpdateDevice(Rect r);
  Point DevicePoint(QPointF local) const;  // in this window
  Point PointerPosition() const;
  int ScreenWidth() const { return m_bmpScreen.width; }
  int ScreenHeight() const { return m_bmpScreen.height; }

  Screen* m_screen;
  WindowTree* m_windows;
  CAccessibleLookup* m_lookup = nullptr;
  Bitmap m_bmpScreen;
  std::vector<MonitorInfo> m_monitors;
  std::vector<MonitorFrame> m_frames;
  std::vector<ScreenScale> m_scales;  // the toolkit's screens, read at opening
  std::optional<CRegionSelection> m_selection;
  std::optional<CWindowPicker> m_picker;
  std::unique_ptr<X11InputGrab> m_grab;
  QTimer m_grabRetry;
  int m_grabTries = 0;
  bool m_bPainted = false;  // the first paint of every window is reported for timing
  std::vector<const QWidget*> m_painted;
  bool m_bPointerSeen = false;  // reported once, for tests
  Part m_part;  // this window's
  std::vector<std::unique_ptr<Pane>> m_panes;
  QEventLoop* m_loop = nullptr;  // the loop that runs the overlay without modality
  bool m_bFinished = false;
  QString m_strNotice;
  QCursor m_hCurStart;
  QCursor m_hCurEnd;
  QCursor m_hCurZoom;
};

}  // namespace quillon
