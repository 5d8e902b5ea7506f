// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QDialog>
#include <cstdint>
#include <optional>

#include "capture/selection_geometry.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace quillon {

class Screen;
class WindowTree;

// The modal, borderless, top-most window over the whole screen on which the
// user chooses what to capture: a region (with an optional 3x magnifier), a
// window (optionally shading the rest), or, in crop mode, a part of a picture
// shown on a grey canvas. It shows a frozen picture and paints its marks over
// it; the capture is cut out of that picture. All coordinates are device
// pixels of the whole screen. The logic lives in CRegionSelection,
// FindWindowAt and the overlay marks; this widget paints and forwards input.
class CCaptureOverlayDlg : public QDialog {
 public:
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  // The screen to freeze (when no frozen picture is given) and the window tree
  // of window mode; either may be null.
  CCaptureOverlayDlg(Screen* screen, WindowTree* windows, QWidget* parent = nullptr);

  // Inputs, set between construction and DoModal.
  Rect m_rcResult;  // a preset rectangle: cut out silently
  bool m_bWindowMode = false;
  bool m_bMagnifier = false;
  bool m_bMask = false;
  const uint8_t* m_pPicture = nullptr;  // RGB rows, crop mode
  int m_nPictureWidth = 0;
  int m_nPictureHeight = 0;
  // Uses this picture of the whole screen instead of grabbing one.
  void SetFrozenPicture(Bitmap picture) { m_bmpScreen = std::move(picture); }

  // Runs the overlay; kIdOk or kIdCancel. After kIdOk, m_rcResult is the
  // selection (normalised, not clipped) and m_bmpResult its pixels.
  int DoModal();
  Bitmap m_bmpResult;

  // State, visible to tests.
  const Bitmap& FrozenPicture() const { return m_bmpScreen; }
  bool m_bClamp = false;
  Rect m_rcClamp;
  Point m_ptAnchor{-1, -1};
  Point m_ptCurrent{-1, -1};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Freeze();
  void BuildCropCanvas();
  void OpenOnScreen();
  void PointerMoved(Point p);
  void SearchWindow(Point p);
  void ToggleMagnifier();
  // Confirms the selection: finishes when it is complete, else redraws what changed.
  void ConfirmSelection();
  void Finish();
  // The rectangle of the two corners and its part of the frozen picture;
  // false, keeping the old result, when it has no area on the screen.
  bool TakeSelection();
  void UpdateCursor();
  void SyncCorners();
  void UpdateDevice(Rect r);
  Point DevicePoint(QPointF logical) const;
  Point PointerPosition() const;
  int ScreenWidth() const { return m_bmpScreen.width; }
  int ScreenHeight() const { return m_bmpScreen.height; }

  Screen* m_screen;
  WindowTree* m_windows;
  Bitmap m_bmpScreen;
  std::optional<CRegionSelection> m_selection;
  uint64_t m_skipWindow = 0;
  bool m_bPainted = false;  // the first paint is reported for timing
  QCursor m_hCurStart;
  QCursor m_hCurEnd;
  QCursor m_hCurZoom;
};

}  // namespace quillon
