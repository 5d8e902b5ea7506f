// SPDX-License-Identifier: MIT
#pragma once

// The seeded 3840 x 2160 pictures the effect benchmarks and the tool comparison share.

#include <cstdint>
#include <vector>

#include "codecs/pixel_buffer.h"

namespace quillon::bench {

inline constexpr int kBenchWidth = 3840;
inline constexpr int kBenchHeight = 2160;

enum class PictureKind { kScreenshot = 0, kNoisy = 1 };

// Screenshot-like: flat panels, window frames and lines of small "glyphs"; noisy: every
// byte random. The same seed gives the same bytes.
RgbBuffer BenchPicture(PictureKind kind);

// A one-byte mask: the picture's luminance-like first channel.
std::vector<uint8_t> BenchMask(PictureKind kind);

}  // namespace quillon::bench
