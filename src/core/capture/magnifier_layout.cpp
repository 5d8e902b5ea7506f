// SPDX-License-Identifier: MIT
#include "capture/magnifier_layout.h"

#include <algorithm>

namespace quillon {

// Computes where a threefold enlargement of the pixels round a corner is drawn. The first
// LayoutMagnifier places the source, picture, cross and frame relative to the corner alone. The
// second starts from that result and moves all but the source by one common offset, so the frame
// fits the monitor while the enlarged pixels stay those round the corner.
MagnifierLayout LayoutMagnifier(Point corner, bool anchored, int screenWidth, int screenHeight) {
  const int x = corner.x;
  const int y = corner.y;
  const int d = anchored ? 1 : -1;
  int w = kZoomSize;
  int v = kZoomSize;
  // With a screen 1920 wide and x = 1910, w is 1920 - 1910 + 20 = 30, so the source ends exactly
  // at the edge. The max keeps a corner more than 20 pixels past the edge from giving a negative
  // width.
  if (x + kZoomHalf > screenWidth) w = std::max(screenWidth - x + kZoomHalf, 0);
  if (y + kZoomHalf > screenHeight) v = std::max(screenHeight - y + kZoomHalf, 0);
  MagnifierLayout layout;
  layout.source = Rect{x - kZoomHalf, y - kZoomHalf, x - kZoomHalf + w, y - kZoomHalf + v};
  const int dx = x + d - kZoomExtent;
  const int dy = y + d - kZoomExtent;
  // The size follows the narrowed source, which keeps the scale at three. For x = 100 and
  // anchored, the picture spans 41 to 161 and the frame 40 to 160.
  layout.dest = Rect{dx, dy, dx + 3 * w, dy + 3 * v};
  layout.crossCentre = anchored ? Point{x - 1, y - 1} : corner;
  layout.frame = Rect{x - kZoomExtent, y - kZoomExtent, x + kZoomExtent, y + kZoomExtent};
  layout.drawn = layout.dest;
  return layout;
}

namespace {

// How far [low, high) must move to lie inside [from, to); 0 when it cannot.
int SlideInto(int low, int high, int from, int to) {
  if (high - low > to - from) return 0;
  if (low < from) return from - low;
  if (high > to) return to - high;
  return 0;
}

Rect Shifted(Rect r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

MagnifierLayout LayoutMagnifier(Point corner, bool anchored, int screenWidth, int screenHeight,
                                Rect monitor) {
  MagnifierLayout layout = LayoutMagnifier(corner, anchored, screenWidth, screenHeight);
  const Rect& f = layout.frame;
  // On a monitor from 0 to 1920, a corner at 1910 has a frame from 1850 to 1970, so dx is -50. A
  // monitor narrower than the frame gives 0 and the layout stays put on that axis.
  const int dx = SlideInto(f.left, f.right, monitor.left, monitor.right);
  const int dy = SlideInto(f.top, f.bottom, monitor.top, monitor.bottom);
  layout.dest = Shifted(layout.dest, dx, dy);
  layout.frame = Shifted(layout.frame, dx, dy);
  layout.crossCentre = Point{layout.crossCentre.x + dx, layout.crossCentre.y + dy};
  layout.drawn = IntersectRect(layout.dest, layout.frame);
  return layout;
}

}  // namespace quillon
