// SPDX-License-Identifier: MIT
#pragma once

// The seeded 3840 x 2160 pictures every benchmark and tool comparison draws from.

#include <cstdint>
#include <vector>

#include "codecs/pixel_buffer.h"

namespace quillon::bench {

inline constexpr int kBenchWidth = 3840;
inline constexpr int kBenchHeight = 2160;

enum class PictureKind {
  // Desktop background with windows: title bars, frames and rows of small "glyphs".
  kScreenshot = 0,
  // Every byte random.
  kNoisy = 1,
  // A desktop with a photo on it: smooth colour fields with a little noise and
  // flat panels with edges (what the codecs meet).
  kPhotoDesktop = 2,
  // Flat panels, gradients and text-like fine detail (what the pipeline meets).
  kPanelsAndText = 3,
};

// The same kind gives the same bytes every time.
RgbBuffer BenchPicture(PictureKind kind);

// A one-byte mask: the picture's luminance-like first channel.
std::vector<uint8_t> BenchMask(PictureKind kind);

}  // namespace quillon::bench
