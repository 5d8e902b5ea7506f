// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "codecs/pixel_buffer.h"

namespace quillon::bench {

inline constexpr int kBenchWidth = 3840;
inline constexpr int kBenchHeight = 2160;

// A seeded picture that looks like a screen capture of a desktop with a photo
// on it: smooth colour fields with a little noise, and flat panels with edges.
inline RgbBuffer BenchPicture(int w = kBenchWidth, int h = kBenchHeight, uint32_t seed = 1) {
  RgbBuffer p = RgbBuffer::Allocate(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.row(y);
    for (int x = 0; x < w; ++x) {
      const bool panel = (x / 480 + y / 360) % 3 == 0 && x % 480 > 16 && y % 360 > 40;
      if (panel) {
        const uint8_t v = static_cast<uint8_t>(200 + (x / 480) * 7 % 50);
        row[3 * x] = v;
        row[3 * x + 1] = v;
        row[3 * x + 2] = static_cast<uint8_t>(v - 20);
        continue;
      }
      const double fx = x * 0.0031, fy = y * 0.0047;
      const int noise = static_cast<int>(rng() % 9) - 4;
      auto channel = [&](double v) {
        const int c = static_cast<int>(v) + noise;
        return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
      };
      row[3 * x] = channel(128 + 110 * std::sin(fx + 0.5 * fy));
      row[3 * x + 1] = channel(128 + 100 * std::sin(0.7 * fx - fy + 1.0));
      row[3 * x + 2] = channel(128 + 90 * std::cos(1.3 * fx + 0.4 * fy));
    }
  }
  return p;
}

}  // namespace quillon::bench
