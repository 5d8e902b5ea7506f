// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

#include "codecs/pixel_buffer.h"

namespace quillon::bench {

inline constexpr int kBenchWidth = 3840;
inline constexpr int kBenchHeight = 2160;

// A deterministic 3840 x 2160 picture that looks like a screen capture: a
// gradient desktop, flat windows with borders, rows of dark text-like strokes
// and a photo-like area of smooth waves with a little noise.
inline RgbBuffer BenchPicture() {
  RgbBuffer p = RgbBuffer::Allocate(kBenchWidth, kBenchHeight);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  for (int y = 0; y < kBenchHeight; ++y) {
    for (int x = 0; x < kBenchWidth; ++x) {
      uint8_t* px = p.row(y) + 3 * x;
      px[0] = static_cast<uint8_t>(20 + x * 60 / kBenchWidth);
      px[1] = static_cast<uint8_t>(60 + y * 80 / kBenchHeight);
      px[2] = static_cast<uint8_t>(120 + (x + y) * 100 / (kBenchWidth + kBenchHeight));
      const bool window = x > 200 && x < 2200 && y > 150 && y < 1500;
      const bool photo = x >= 2400 && x < 3700 && y >= 300 && y < 1900;
      if (window) {
        const bool border = x < 204 || x > 2196 || y < 154 || y > 1496 || (y > 150 && y < 190);
        const uint8_t v = border ? 90 : 245;
        px[0] = px[1] = px[2] = v;
        // Text: short dark strokes on lines 24 pixels apart.
        if (!border && (y - 200) % 24 < 14 && x > 240 && x < 2100 &&
            ((x / 7) * 31 + y / 24) % 11 < 8 && (x * 7 + y * 3) % 5 < 2)
          px[0] = px[1] = px[2] = 30;
      } else if (photo) {
        const double u = x * 0.013;
        const double w = y * 0.017;
        const int n = static_cast<int>(next() % 9) - 4;
        px[0] = static_cast<uint8_t>(128 + 90 * std::sin(u) * std::cos(w) + n);
        px[1] = static_cast<uint8_t>(128 + 80 * std::sin(u * 0.7 + w) + n);
        px[2] = static_cast<uint8_t>(128 + 70 * std::cos(u * 1.3 - w * 0.5) + n);
      }
    }
  }
  return p;
}

}  // namespace quillon::bench
