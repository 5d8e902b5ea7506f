// SPDX-License-Identifier: MIT
#pragma once

#include "platform/rect.h"

namespace quillon {

// The magnifier: it enlarges a square of kZoomSize pixels three times.
inline constexpr int kZoomSize = 40;
inline constexpr int kZoomHalf = kZoomSize / 2;    // 20
inline constexpr int kZoomExtent = 3 * kZoomHalf;  // 60

// Where the magnifier goes for a corner at (x, y): the source square it
// enlarges, where the threefold picture lands, the centre of its cross and its
// black frame.
struct MagnifierLayout {
  Rect source;
  Rect dest;
  Point crossCentre;
  Rect frame;
  Rect drawn;  // the part of `dest` that is painted
};
// d is +1 while the second corner moves (the picture sits up and left of it)
// and -1 for the first corner. The source narrows at the right and bottom
// screen edges; at the left and top it reaches outside the screen.
MagnifierLayout LayoutMagnifier(Point corner, bool anchored, int screenWidth, int screenHeight);
// The same magnifier on a desktop of several monitors: where it would reach
// past an edge of `monitor` (the one holding the corner), it slides along
// inside it with its cross and frame, so it is always whole on one monitor,
// and its picture is painted only inside its frame (the threefold picture
// reaches one pixel past the frame on one side, onto the next monitor at a
// seam).
MagnifierLayout LayoutMagnifier(Point corner, bool anchored, int screenWidth, int screenHeight,
                                Rect monitor);

}  // namespace quillon
