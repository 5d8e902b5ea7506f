// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/selection_geometry.h"
#include "platform/bitmap.h"

namespace quillon {

// A window onto a B G R X picture that is addressed in screen coordinates:
// pixel (origin.x, origin.y) is the first pixel of the buffer. The overlay
// paints its marks into such a window over the part of the screen it repaints;
// everything outside the window is silently left out.
struct OverlayCanvas {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  Point origin;

  static OverlayCanvas Of(Bitmap& bitmap, Point origin = {});
  bool Contains(int x, int y) const {
    return x >= origin.x && y >= origin.y && x < origin.x + width && y < origin.y + height;
  }
  uint8_t* At(int x, int y) const {
    return pixels + static_cast<size_t>(y - origin.y) * stride +
           static_cast<size_t>(x - origin.x) * 4;
  }
};

// How a pen combines with the picture: copy, or not (pen xor picture), which
// marks any background visibly and is undone by drawing the same mark again.
enum class PenMode { kCopy, kNotXor };

// A colour as 0x00BBGGRR.
using ColorRef = uint32_t;
inline constexpr ColorRef kRed = 0x0000FF;
inline constexpr ColorRef kBlack = 0x000000;

// A horizontal or vertical line from `from` up to but not including `to`.
void DrawLine(OverlayCanvas& canvas, Point from, Point to, ColorRef colour, PenMode mode);
// The outline of r with a one-pixel pen: columns left and right - 1, rows top
// and bottom - 1, each pixel touched once.
void DrawFrame(OverlayCanvas& canvas, Rect r, ColorRef colour, PenMode mode);
// The outline of r with a three-pixel pen centred on that one-pixel outline.
void DrawThickFrame(OverlayCanvas& canvas, Rect r, ColorRef colour);
// The window picker's shading of r: on every other pixel of a one-pixel
// checkerboard (where x + y is even) the picture keeps only its red and is
// then ORed with the highlight colour; the other pixels stay as they are.
void ShadeBand(OverlayCanvas& canvas, Rect r, ColorRef highlight);

}  // namespace quillon
