// SPDX-License-Identifier: MIT
#include "bench_pictures.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace quillon::bench {

namespace {

// Builds repeatable test pictures: BenchPicture allocates the buffer and hands it to one filler
// per kind, and BenchMask takes one channel of the result. The fillers use fixed seeds and draw
// their numbers in a fixed order, so adding, removing or moving a draw changes the pixels that
// come after it.
void FillNoisy(RgbBuffer& p) {
  std::mt19937 rng(20261231u);
  for (size_t i = 0; i < p.size(); ++i) p.data()[i] = static_cast<uint8_t>(rng() >> 24);
}

// Desktop background, then windows with a title bar, a frame and text-like rows.
void FillScreenshot(RgbBuffer& p) {
  std::mt19937 rng(7u);
  const int width = p.width, height = p.height;
  for (size_t i = 0; i < p.size(); i += 3) {
    p.data()[i] = 30;
    p.data()[i + 1] = 80;
    p.data()[i + 2] = 140;
  }
  for (int window = 0; window < 24; ++window) {
    // Needs a picture wider than 400 and taller than 300. At 3840 wide, x0 is at most 3439 and w
    // at most 1499, so a window can pass the right edge; the loops below cut it off there. Later
    // windows cover earlier ones.
    const int x0 = static_cast<int>(rng() % static_cast<uint32_t>(width - 400));
    const int y0 = static_cast<int>(rng() % static_cast<uint32_t>(height - 300));
    const int w = 300 + static_cast<int>(rng() % 1200);
    const int h = 200 + static_cast<int>(rng() % 800);
    const uint8_t shade = static_cast<uint8_t>(200 + rng() % 56);
    for (int y = y0; y < std::min(height, y0 + h); ++y) {
      for (int x = x0; x < std::min(width, x0 + w); ++x) {
        uint8_t* q = p.row(y) + x * 3;
        const bool frame = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
        const bool title = y - y0 < 28;
        const bool glyph =
            !title && (y - y0) % 18 < 11 && (x * 7 + y * 3) % 11 < 4 && (x - x0) % 240 < 200;
        uint8_t v = shade;
        if (frame || glyph) v = 20;
        // The title colour wins over the frame, so the frame shows only below the first 28 rows.
        q[0] = title ? 60 : v;
        q[1] = title ? 100 : v;
        q[2] = title ? 200 : v;
      }
    }
  }
}

void FillPhotoDesktop(RgbBuffer& p) {
  std::mt19937 rng(1u);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = p.row(y);
    for (int x = 0; x < p.width; ++x) {
      // Cells of 480 x 360, with a panel in one of three along each row. The first 17 columns and
      // 41 rows of a panel's cell stay photo, which gives it hard edges.
      const bool panel = (x / 480 + y / 360) % 3 == 0 && x % 480 > 16 && y % 360 > 40;
      if (panel) {
        // Shade by column: x = 1440 is column 3, so v = 200 + 21 = 221, and the third byte is 201.
        const uint8_t v = static_cast<uint8_t>(200 + (x / 480) * 7 % 50);
        row[3 * x] = v;
        row[3 * x + 1] = v;
        row[3 * x + 2] = static_cast<uint8_t>(v - 20);
        continue;
      }
      const double fx = x * 0.0031, fy = y * 0.0047;
      // From -4 to 4, shared by the three channels so that the grain is grey. Panel pixels draw no
      // number.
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
}

void FillPanelsAndText(RgbBuffer& p) {
  const int w = p.width, h = p.height;
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.row(y);
    for (int x = 0; x < w; ++x) {
      // Advances for each pixel, panels included, and wraps at 32 bits. The high bits are used
      // because the low bits of such a generator repeat quickly.
      noise = noise * 1664525u + 1013904223u;
      uint8_t* q = row + static_cast<size_t>(x) * 3;
      const bool panel = (x / 480 + y / 270) % 2 == 0;
      // Within a stroke cell, about three pixels in four are dark.
      const bool text = (y % 18) < 11 && (x % 9) < 5 && ((noise >> 24) & 3) != 0 && !panel;
      q[0] = text ? 20 : panel ? 236 : static_cast<uint8_t>(x * 255 / w);
      q[1] = text ? 20 : panel ? 238 : static_cast<uint8_t>(y * 255 / h);
      q[2] = text ? 30 : panel ? 242 : static_cast<uint8_t>(128 + (noise >> 28));
    }
  }
}

}  // namespace

RgbBuffer BenchPicture(PictureKind kind) {
  RgbBuffer p = RgbBuffer::Allocate(kBenchWidth, kBenchHeight);
  switch (kind) {
    case PictureKind::kNoisy: FillNoisy(p); break;
    case PictureKind::kPhotoDesktop: FillPhotoDesktop(p); break;
    case PictureKind::kPanelsAndText: FillPanelsAndText(p); break;
    case PictureKind::kScreenshot: FillScreenshot(p); break;
  }
  return p;
}

std::vector<uint8_t> BenchMask(PictureKind kind) {
  const RgbBuffer p = BenchPicture(kind);
  std::vector<uint8_t> mask(static_cast<size_t>(kBenchWidth) * kBenchHeight);
  // Takes the second of each pixel's three bytes.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = p.data()[i * 3 + 1];
  return mask;
}

}  // namespace quillon::bench
