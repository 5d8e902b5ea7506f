// SPDX-License-Identifier: MIT
#pragma once

#include <utility>
#include <vector>

#include "capture/magnifier_layout.h"
#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

// The rectangle between two corners, left <= right and top <= bottom.
Rect NormalizedRect(Point a, Point b);
// r grown by d pixels on every side.
Rect InflatedRect(Rect r, int d);
// The smallest rectangle holding both; an empty rectangle adds nothing.
Rect UnionRect(Rect a, Rect b);
// The part both share (empty when they do not meet).
Rect IntersectRect(Rect a, Rect b);
// r with right and bottom at most the screen's size and left and top at least 0.
Rect ClipToScreen(Rect r, int screenWidth, int screenHeight);

// Half the length of the cross that marks a corner.
inline constexpr int kCrossArm = 20;

// How the selection ends: the rectangle the user chose (normalised, not
// clipped) and the part of the screen to cut out. No area means cancel.
struct SelectionResult {
  Rect selection;
  Rect clipped;
  bool ok() const { return !clipped.IsEmpty(); }
};
SelectionResult FinishSelection(Point anchor, Point current, int screenWidth, int screenHeight);

// The pixels of r (which lies inside the picture) as a picture of their own.
Bitmap CutOut(const Bitmap& picture, Rect r);

// Arrow keys move the pointer one pixel; the pointer stays on the screen.
enum class ArrowKey { kLeft, kRight, kUp, kDown };
Point NudgePointer(Point pointer, ArrowKey key, int screenWidth, int screenHeight);

// The two-click region selection: the first corner follows the pointer until it
// is fixed, then the second corner follows it. Every change returns the area of
// the screen whose marks changed, so only that is repainted.
class CRegionSelection {
 public:
  // Starts with the first corner at the pointer.
  CRegionSelection(Point pointer, int screenWidth, int screenHeight);

  // Keeps both corners inside the given rectangle, edges included (crop mode).
  void SetClamp(Rect clamp);
  // The monitors of the desktop, which the magnifier stays inside; without
  // them it is placed as on one screen.
  void SetMonitors(std::vector<MonitorInfo> monitors) { m_monitors = std::move(monitors); }
  // Takes the pointer to p; returns the union of the old and new mark areas.
  Rect MovePointer(Point p);
  // A left click or Enter: fixes the first corner (the second starts on it) and
  // returns false, or, when it is already fixed, returns true: finish now.
  bool Confirm();
  // The second click of a double click: a click like any other, except that
  // where it would end an empty selection it leaves the first corner fixed,
  // so a double click never cancels by itself. True: finish now.
  bool ConfirmDoubleClick();
  void ToggleMagnifier() { m_bMagnifier = !m_bMagnifier; }
  void SetMagnifier(bool on) { m_bMagnifier = on; }

  SelectionResult Finish() const;
  // Where the marks of the current state lie: the cross square or the rubber
  // band grown by one pixel, with the magnifier square while it is on.
  Rect MarkArea() const;
  // Where the magnifier of the moving corner goes.
  MagnifierLayout Magnifier() const;

  Point m_ptAnchor;
  Point m_ptCurrent{-1, -1};
  bool m_bAnchored = false;
  bool m_bMagnifier = false;

 private:
  Point Clamped(Point p) const;

  int m_nScreenWidth;
  int m_nScreenHeight;
  bool m_bClamp = false;
  Rect m_rcClamp;
  std::vector<MonitorInfo> m_monitors;
};

}  // namespace quillon
