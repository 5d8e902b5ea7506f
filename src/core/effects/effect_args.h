// SPDX-License-Identifier: MIT
#pragma once

// Argument checks and colour helpers shared by the effects (not part of their API).

#include <cstddef>
#include <cstdint>

#include "codecs/pixel_buffer.h"
#include "platform/cpu_features.h"

namespace quillon::effects_detail {

// True when `pixels` points at a w x h picture of `channels` bytes per pixel that the
// program can hold; an effect given anything else leaves the buffer untouched.
inline bool HasPixels(const void* pixels, int width, int height, int channels = 3) {
  return pixels != nullptr && ImageBytes(width, height, channels) != 0;
}

inline size_t PixelCount(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Channel c (0 red, 1 green, 2 blue) of a 0x00BBGGRR colour.
inline int ColourChannel(uint32_t colour, int c) {
  return static_cast<int>((colour >> (8 * c)) & 0xFF);
}

// d^2 / r^2 in double, the squares taken in 64 bits so large pictures cannot overflow.
inline double SquaredRatio(int64_t d, int64_t r) {
  return static_cast<double>(d * d) / static_cast<double>(r * r);
}

}  // namespace quillon::effects_detail
