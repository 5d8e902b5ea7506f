// SPDX-License-Identifier: MIT
#pragma once

#include <string>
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
// r with right and bottom at most the screen's size and left and top at least 0.
Rect ClipToScreen(Rect r, int screenWidth, int screenHeight);

// Half the length of the cross that marks a corner.
inline constexpr int kCrossArm = 20;
// A release at most this many device pixels from its press (on each axis) is
// a click, not a drag.
inline constexpr int kClickSlop = 3;
// Device pixels between the rubber band and the size shown beside it.
inline constexpr int kSizeLabelGap = 4;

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

// The region selection: the first corner follows the pointer until it is
// fixed, then the second corner follows it, until a second click fixes it too.
// A press, a drag and a release select as well: the release ends the
// selection where it lets go, unless it is within kClickSlop of the press,
// which leaves the two clicks. While such a drag is under way the selection's
// size is shown beside it. Every change returns the area of the screen whose
// marks changed, so only that is repainted.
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
  // A pointer that moves without the left button held ends any drag.
  Rect MovePointer(Point p, bool buttonHeld = false);
  // A left click or Enter: fixes the first corner (the second starts on it) and
  // returns false, or, when it is already fixed, returns true: finish now.
  bool Confirm();
  // The second click of a double click: a click like any other, except that
  // where it would end an empty selection it leaves the first corner fixed,
  // so a double click never cancels by itself. True: finish now.
  bool ConfirmDoubleClick();
  // The left button goes down: the click of Confirm; on the first corner it
  // may also start a drag. True: finish now.
  bool Press();
  // The left button comes up at p. True (finish now, the second corner at
  // p) after a press on the first corner and a release more than kClickSlop
  // away; otherwise the two clicks go on.
  bool Release(Point p);
  // A press on the first corner has been dragged past kClickSlop and is held.
  bool IsDragging() const { return m_bDragging; }

  // The size of the selection, "W × H" in device pixels, and where it is
  // shown while a drag is under way: a box of the size set once (the text's
  // extent in the toolkit's font) above the rubber band's top-left corner,
  // or inside the band where the screen has no room above; empty otherwise.
  std::string SizeText() const;
  void SetSizeLabel(int width, int height);
  Rect SizeLabelBox() const;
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
  bool WithinSlop(Point p) const;

  int m_nScreenWidth;
  int m_nScreenHeight;
  bool m_bPressed = false;   // the left button is down since it fixed the first corner
  bool m_bDragging = false;  // ... and the pointer has left the press's slop
  Point m_ptPress;
  int m_nLabelWidth = 0;
  int m_nLabelHeight = 0;
  bool m_bClamp = false;
  Rect m_rcClamp;
  std::vector<MonitorInfo> m_monitors;
};

}  // namespace quillon
