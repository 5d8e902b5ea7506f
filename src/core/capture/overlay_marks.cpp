// SPDX-License-Identifier: MIT
#include "capture/overlay_marks.h"

#include <algorithm>
#include <cstring>

namespace quillon {

// Paints the marks of both capture modes into a canvas that may cover only part of the screen.
// PaintRegionMarks picks a cross, a rubber band or the magnifier from the selection state, and
// PaintWindowMarks shades and frames a picked rectangle. No state is kept between calls. Not-xor
// marks combine with what the canvas already holds, so the order of the steps shapes the result.
void DrawMagnified(OverlayCanvas& canvas, const Bitmap& frozen, const MagnifierLayout& layout) {
  const Rect& dst = layout.dest;
  const Rect& drawn = layout.drawn;
  const int top = std::max(drawn.top, canvas.origin.y);
  const int bottom = std::min(drawn.bottom, canvas.origin.y + canvas.height);
  const int left = std::max(drawn.left, canvas.origin.x);
  const int right = std::min(drawn.right, canvas.origin.x + canvas.width);
  for (int y = top; y < bottom; ++y) {
    // Three screen rows share one source row: with dest.top 100 and source.top 50, rows 100 to 102
    // read row 50 and row 103 reads row 51.
    const int sy = layout.source.top + (y - dst.top) / 3;
    const bool rowInside = sy >= 0 && sy < frozen.height;
    for (int x = left; x < right; ++x) {
      const int sx = layout.source.left + (x - dst.left) / 3;
      uint8_t* out = canvas.At(x, y);
      if (rowInside && sx >= 0 && sx < frozen.width)
        std::memcpy(out, frozen.row(sy) + static_cast<size_t>(sx) * 4, 3);
      else
        std::memset(out, 0, 3);
    }
  }
}

namespace {

// Where the horizontal and vertical lines cross, two not-xor passes cancel and the picture shows
// through. A halfWidth of 1 gives three lines each way and a 3 x 3 centre.
void DrawCross(OverlayCanvas& canvas, Point c, int halfWidth) {
  for (int k = -halfWidth; k <= halfWidth; ++k) {
    DrawLine(canvas, {c.x - kCrossArm, c.y + k}, {c.x + kCrossArm, c.y + k}, kRed,
             PenMode::kNotXor);
    DrawLine(canvas, {c.x + k, c.y - kCrossArm}, {c.x + k, c.y + kCrossArm}, kRed,
             PenMode::kNotXor);
  }
}

void PaintMagnifier(OverlayCanvas& canvas, const Bitmap& frozen, const CRegionSelection& s) {
  if (s.m_bAnchored)
    DrawFrame(canvas, NormalizedRect(s.m_ptAnchor, s.m_ptCurrent), kRed, PenMode::kNotXor);
  const MagnifierLayout layout = s.Magnifier();
  DrawMagnified(canvas, frozen, layout);
  DrawCross(canvas, layout.crossCentre, 1);
  if (s.m_bAnchored) {
    // The selection's edges as they look enlarged, kept inside the magnifier.
    const int w3 =
        std::clamp(3 * (s.m_ptCurrent.x - s.m_ptAnchor.x), 3 - kZoomExtent, kZoomExtent + 2);
    const int h3 =
        std::clamp(3 * (s.m_ptCurrent.y - s.m_ptAnchor.y), 3 - kZoomExtent, kZoomExtent + 2);
    const int x = layout.crossCentre.x;
    const int y = layout.crossCentre.y;
    // The lines run from the moving corner back towards the fixed one. With the moving corner 10
    // pixels to the right, w3 is 30 unless clamped, and the far vertical edge stands at x - 27.
    DrawLine(canvas, {x, y}, {x - w3 + 2, y}, kRed, PenMode::kCopy);
    DrawLine(canvas, {x, y}, {x, y - h3 + 3}, kRed, PenMode::kCopy);
    DrawLine(canvas, {x - w3 + 3, y}, {x - w3 + 3, y - h3 + 3}, kRed, PenMode::kCopy);
    DrawLine(canvas, {x, y - h3 + 3}, {x - w3 + 3, y - h3 + 3}, kRed, PenMode::kCopy);
  }
  DrawFrame(canvas, layout.frame, kBlack, PenMode::kCopy);
}

}  // namespace

void PaintRegionMarks(OverlayCanvas& canvas, const Bitmap& frozen, const CRegionSelection& s) {
  if (s.m_bMagnifier) {
    PaintMagnifier(canvas, frozen, s);
  } else if (s.m_bAnchored) {
    DrawFrame(canvas, NormalizedRect(s.m_ptAnchor, s.m_ptCurrent), kRed, PenMode::kNotXor);
  } else {
    DrawCross(canvas, s.m_ptAnchor, 0);
  }
}

void PaintWindowMarks(OverlayCanvas& canvas, Point anchor, Point current, bool mask, Rect c,
                      ColorRef highlight) {
  const Rect r = InflatedRect(NormalizedRect(anchor, current), 1);
  if (mask) {
    // The bands do not overlap: for c = 0, 0, 100, 80 and r = 20, 10, 60, 50 the sides take
    // columns 0 to 19 and 60 to 99 at full height, the others columns 20 to 59.
    ShadeBand(canvas, Rect{c.left, c.top, r.left, c.bottom}, highlight);
    ShadeBand(canvas, Rect{r.left, r.bottom, r.right, c.bottom}, highlight);
    ShadeBand(canvas, Rect{r.right, c.top, c.right, c.bottom}, highlight);
    ShadeBand(canvas, Rect{r.left, c.top, r.right, r.top}, highlight);
  }
  DrawThickFrame(canvas, r, kRed);
}

}  // namespace quillon
