// SPDX-License-Identifier: MIT
#include "capture/overlay_canvas.h"

#include <algorithm>

namespace quillon {

namespace {

// Draws lines, frames and a checkered shade into a pixel buffer addressed in screen coordinates.
// Lines and thin frames go point by point through Plot, which drops what lies outside the canvas,
// while filled areas are first cut down by Visible. In any mode but kCopy, Plot inverts the XOR of
// pen and pixel, so a second identical drawing restores the pixels: with pen 0, 0x30 becomes 0xCF
// and then 0x30 again. That works only if a shape plots each pixel once.
void Plot(const OverlayCanvas& canvas, int x, int y, ColorRef colour, PenMode mode) {
  if (!canvas.Contains(x, y)) return;
  uint8_t* p = canvas.At(x, y);
  const uint8_t pen[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour)};
  for (int c = 0; c < 3; ++c)
    p[c] = mode == PenMode::kCopy ? pen[c] : static_cast<uint8_t>(~(pen[c] ^ p[c]));
}

// Columns [left, right) by rows [top, bottom) of r, limited to the canvas.
Rect Visible(const OverlayCanvas& canvas, Rect r) {
  // A rectangle wholly outside comes back with its edges crossed, and the callers' loops then run
  // zero times.
  return Rect{std::max(r.left, canvas.origin.x), std::max(r.top, canvas.origin.y),
              std::min(r.right, canvas.origin.x + canvas.width),
              std::min(r.bottom, canvas.origin.y + canvas.height)};
}

void FillCopy(OverlayCanvas& canvas, Rect r, ColorRef colour) {
  Rect v = Visible(canvas, r);
  for (int y = v.top; y < v.bottom; ++y)
    for (int x = v.left; x < v.right; ++x) Plot(canvas, x, y, colour, PenMode::kCopy);
}

}  // namespace

// The canvas points into the bitmap's own pixels, so the bitmap must outlive it and its pixel
// storage must not be reallocated meanwhile.
OverlayCanvas OverlayCanvas::Of(Bitmap& bitmap, Point origin) {
  return OverlayCanvas{bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.stride(), origin};
}

void DrawLine(OverlayCanvas& canvas, Point from, Point to, ColorRef colour, PenMode mode) {
  const int dx = (to.x > from.x) - (to.x < from.x);
  const int dy = (to.y > from.y) - (to.y < from.y);
  // This must come before the loop: a diagonal step could pass `to` without ever equalling it, and
  // the loop would not end.
  if (dx != 0 && dy != 0) return;  // only straight lines are drawn
  // `to` itself is not plotted: from x = 2 to x = 5 draws columns 2, 3 and 4, and equal ends draw
  // nothing.
  for (Point p = from; p != to; p.x += dx, p.y += dy) Plot(canvas, p.x, p.y, colour, mode);
}

void DrawFrame(OverlayCanvas& canvas, Rect r, ColorRef colour, PenMode mode) {
  // The last column inside, since r.right is exclusive. The max makes a rectangle without width
  // still draw one column.
  const int right = std::max(r.left, r.right - 1);
  const int bottom = std::max(r.top, r.bottom - 1);
  for (int x = r.left; x <= right; ++x) {
    Plot(canvas, x, r.top, colour, mode);
    // In a frame one row high, top and bottom are the same row, and plotting it twice would undo
    // an inverting pen.
    if (bottom != r.top) Plot(canvas, x, bottom, colour, mode);
  }
  // The corners belong to the rows drawn above, so the sides leave them out.
  for (int y = r.top + 1; y < bottom; ++y) {
    Plot(canvas, r.left, y, colour, mode);
    if (right != r.left) Plot(canvas, right, y, colour, mode);
  }
}

void DrawThickFrame(OverlayCanvas& canvas, Rect r, ColorRef colour) {
  const int right = std::max(r.left, r.right - 1);
  const int bottom = std::max(r.top, r.bottom - 1);
  // Each band is three pixels thick, centred on the edge: for r.top = 10 it covers rows 9 to 11.
  // The bands overlap at the corners, which is harmless because FillCopy overwrites.
  FillCopy(canvas, Rect{r.left - 1, r.top - 1, right + 2, r.top + 2}, colour);
  FillCopy(canvas, Rect{r.left - 1, bottom - 1, right + 2, bottom + 2}, colour);
  FillCopy(canvas, Rect{r.left - 1, r.top - 1, r.left + 2, bottom + 2}, colour);
  FillCopy(canvas, Rect{right - 1, r.top - 1, right + 2, bottom + 2}, colour);
}

void ShadeBand(OverlayCanvas& canvas, Rect r, ColorRef highlight) {
  Rect v = Visible(canvas, NormalizedRect({r.left, r.top}, {r.right, r.bottom}));
  const uint8_t b = static_cast<uint8_t>(highlight >> 16);
  const uint8_t g = static_cast<uint8_t>(highlight >> 8);
  const uint8_t red = static_cast<uint8_t>(highlight);
  // Pixels whose x + y is even are painted: with v.left = 10, row 4 starts at column 10 and row 3
  // at column 11.
  for (int y = v.top; y < v.bottom; ++y) {
    // The checkerboard is fixed to the screen, so repainted parts line up.
    for (int x = v.left + ((v.left + y) & 1); x < v.right; x += 2) {
      uint8_t* p = canvas.At(x, y);
      p[0] = b;
      p[1] = g;
      // Red is merged, not replaced, so bits already set stay: 0x41 with a highlight of 0x80 gives
      // 0xC1. Shading the same pixel again changes nothing.
      p[2] = static_cast<uint8_t>(p[2] | red);
    }
  }
}

}  // namespace quillon
