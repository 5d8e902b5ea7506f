// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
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

// A Bitmap of rows of premultiplied B G R A pixels (`stride` bytes apart):
// premultiplied colours are the picture over black, so only the alpha goes.
inline Bitmap BitmapFromPremultipliedBgra(const uint8_t* data, size_t stride, int width,
                                          int height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels.resize(out.stride() * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out.row(y);
    std::memcpy(row, data + static_cast<size_t>(y) * stride, out.stride());
    for (size_t x = 3; x < out.stride(); x += 4) row[x] = 0;
  }
  return out;
}

// The same from rows the caller gives up: they become the Bitmap's pixels
// where they lie, without a second buffer of the whole picture. `rows` must
// hold `height` rows `stride` bytes apart (stride >= width x 4).
inline Bitmap BitmapFromPremultipliedBgra(std::vector<uint8_t>&& rows, size_t stride, int width,
                                          int height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels = std::move(rows);
  const size_t packed = out.stride();
  // Each row moves up to its packed place; a later row never lies below an earlier one's.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out.pixels.data() + static_cast<size_t>(y) * packed;
    if (stride != packed) std::memmove(row, out.pixels.data() + static_cast<size_t>(y) * stride, packed);
    for (size_t x = 3; x < packed; x += 4) row[x] = 0;
  }
  out.pixels.resize(packed * static_cast<size_t>(height));
  return out;
}

}  // namespace quillon
