// SPDX-License-Identifier: MIT
#pragma once

#include "capture/overlay_canvas.h"
#include "capture/selection_geometry.h"
#include "platform/bitmap.h"

namespace quillon {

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
