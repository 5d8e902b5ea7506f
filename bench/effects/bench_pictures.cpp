// SPDX-License-Identifier: MIT
#include "bench_pictures.h"

#include <algorithm>
#include <random>

namespace quillon::bench {

// Makes a repeatable picture: random bytes for kNoisy, and for any other kind a plain background
// with 24 overlapping windows. BenchMask builds on it by keeping one byte per pixel.
RgbBuffer BenchPicture(PictureKind kind) {
  RgbBuffer p = RgbBuffer::Allocate(kBenchWidth, kBenchHeight);
  // The generator is seeded anew on each call, so a picture does not depend on those made before
  // it.
  std::mt19937 rng(kind == PictureKind::kNoisy ? 20261231u : 7u);
  if (kind == PictureKind::kNoisy) {
    for (size_t i = 0; i < p.size(); ++i) p.data()[i] = static_cast<uint8_t>(rng() >> 24);
    return p;
  }
  // Desktop background, then windows with a title bar, a frame and text-like rows.
  for (size_t i = 0; i < p.size(); i += 3) {
    p.data()[i] = 30;
    p.data()[i + 1] = 80;
    p.data()[i + 2] = 140;
  }
  for (int window = 0; window < 24; ++window) {
    // Five draws per window, each in its own statement, so their order is fixed.
    const int x0 = static_cast<int>(rng() % (kBenchWidth - 400));
    const int y0 = static_cast<int>(rng() % (kBenchHeight - 300));
    const int w = 300 + static_cast<int>(rng() % 1200);
    const int h = 200 + static_cast<int>(rng() % 800);
    const uint8_t shade = static_cast<uint8_t>(200 + rng() % 56);
    // y0 can reach 1859 and h 999, so the loop stops at the picture's last row.
    for (int y = y0; y < std::min(kBenchHeight, y0 + h); ++y) {
      for (int x = x0; x < std::min(kBenchWidth, x0 + w); ++x) {
        uint8_t* q = p.row(y) + x * 3;
        const bool frame = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
        const bool title = y - y0 < 28;
        const bool glyph =
            !title && (y - y0) % 18 < 11 && (x * 7 + y * 3) % 11 < 4 && (x - x0) % 240 < 200;
        uint8_t v = shade;
        // Frame and glyphs share one dark value; title rows ignore v.
        if (frame || glyph) v = 20;
        q[0] = title ? 60 : v;
        q[1] = title ? 100 : v;
        q[2] = title ? 200 : v;
      }
    }
  }
  return p;
}

std::vector<uint8_t> BenchMask(PictureKind kind) {
  const RgbBuffer p = BenchPicture(kind);
  std::vector<uint8_t> mask(static_cast<size_t>(kBenchWidth) * kBenchHeight);
  // Byte i * 3 + 1 is the second channel: mask[2] comes from byte 7.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = p.data()[i * 3 + 1];
  return mask;
}

}  // namespace quillon::bench
