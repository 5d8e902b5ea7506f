// SPDX-License-Identifier: MIT
#pragma once

#include "capture/overlay_canvas.h"
#include "capture/selection_geometry.h"
#include "platform/bitmap.h"

namespace quillon {

// Where the magnifier goes for a corner at (x, y): the source square it
// enlarges, where the threefold picture lands, the centre of its cross and its
// black frame.
struct MagnifierLayout {
  Rect source;
  Rect dest;
  Point crossCentre;
  Rect frame;
};
// d is +1 while the second corner moves (the picture sits up and left of it)
// and -1 for the first corner. The source narrows at the right and bottom
// screen edges; at the left and top it reaches outside the screen.
MagnifierLayout LayoutMagnifier(Point corner, bool anchored, int screenWidth, int screenHeight);

// Enlarges layout.source of the frozen picture three times into layout.dest:
// every source pixel becomes a 3 x 3 block. Source pixels outside the frozen
// picture show black.
void DrawMagnified(OverlayCanvas& canvas, const Bitmap& frozen, const MagnifierLayout& layout);

// The region selection's marks over the frozen picture: the cross or the
// rubber band in not-xor red, and with the magnifier on the enlarged picture,
// its three-pixel cross, the enlarged selection edges and its frame.
void PaintRegionMarks(OverlayCanvas& canvas, const Bitmap& frozen, const CRegionSelection& state);

// The window picker's marks: with the mask on, the shading of everything
// outside the highlighted rectangle grown by one pixel, then a red three-pixel
// frame on that grown rectangle. `screen` is the overlay's whole area.
void PaintWindowMarks(OverlayCanvas& canvas, Point anchor, Point current, bool mask, Rect screen,
                      ColorRef highlight);

}  // namespace quillon
