// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// A device picture as the screen and the clipboard hand it over: 32 bits per
// pixel, bytes B, G, R, X, rows from the top, no padding (stride width x 4).
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  size_t stride() const { return static_cast<size_t>(width) * 4; }
  uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * stride(); }
  const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * stride(); }
};

}  // namespace quillon
