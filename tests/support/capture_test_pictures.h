// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/bitmap.h"
#include "platform/screen.h"

namespace quillon::test {

// Where the monitors lie, in their order.
inline std::vector<Rect> MonitorRects(const std::vector<MonitorInfo>& monitors) {
  std::vector<Rect> r;
  for (const MonitorInfo& m : monitors) r.push_back(m.rect);
  return r;
}

// A B G R X picture of random colours (the X byte is 0), the same for a seed.
inline Bitmap RandomBitmap(int w, int h, uint32_t seed) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.resize(b.stride() * static_cast<size_t>(h));
  std::mt19937 rng(seed);
  for (size_t i = 0; i < b.pixels.size(); ++i)
    b.pixels[i] = (i % 4 == 3) ? 0 : static_cast<uint8_t>(rng());
  return b;
}

inline const uint8_t* PixelAt(const Bitmap& b, int x, int y) {
  return b.row(y) + static_cast<size_t>(x) * 4;
}

}  // namespace quillon::test
