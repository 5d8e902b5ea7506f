// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace quillon {

// A part of a picture that holds one line of text (or something else with
// edges: an icon, a photograph), with what reading it needs to know.
struct TextStrip {
  Rect box;            // in picture pixels
  bool dark = false;   // light text on a dark ground: inverted before reading
  uint8_t ground = 0;  // the ground's grey level (after any inversion: light)
};

// The grey levels of a width x height picture, rows top-down (0.299 R + 0.587 G + 0.114 B).
struct GreyPlane {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> levels;
  uint8_t at(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }
};
GreyPlane GreyOf(const uint8_t* rgb, int width, int height);

// Two neighbouring pixels this far apart in grey are an edge: anti-aliased text
// on a flat ground always has some, a gradient or a photograph's noise seldom.
inline constexpr int kEdgeStep = 12;

// Cuts the plane into lines by recursive cuts along blank rows and wide blank
// columns (a blank line of pixels has no edge). Boxes are in plane pixels, in
// reading order: top to bottom, a column's lines before the next column's.
std::vector<TextStrip> FindTextStrips(const GreyPlane& plane);

}  // namespace quillon
