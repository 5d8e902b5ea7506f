// SPDX-License-Identifier: MIT
// Grey conversion and colour boost as plain per-pixel loops.
#include <algorithm>

#include "effects/effect_args.h"
#include "effects/image_filter.h"

namespace quillon::reference {

// Every pixel is read and overwritten in place; the 0.001 keeps a weighted sum that rounding left
// just under a whole number from truncating one too low.
void ConvertToGrey(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const size_t count = effects_detail::PixelCount(width, height);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = picture + i * 3;
    const int g = std::min(255, static_cast<int>(0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2] + 0.001));
    p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
  }
}

void ColourBoost(uint8_t* picture, int width, int height, int amount) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  // 64-bit steps: an unvalidated amount cannot overflow.
  const int64_t d = 2 * (255 - static_cast<int64_t>(amount));
  // An amount of 255 would make the divisor zero.
  if (d == 0) return;
  const int64_t a = amount;
  auto limit = [](int64_t v) { return static_cast<uint8_t>(v > 255 ? 255 : (v <= 0 ? 0 : v)); };
  const size_t count = effects_detail::PixelCount(width, height);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = picture + i * 3;
    // All three channels are copied first, because each result needs the other two unmodified.
    const int64_t r = p[0];
    const int64_t g = p[1];
    const int64_t b = p[2];
    // With amount 51, d is 408, so (200, 100, 100) gives 91800 / 408 = 225 for red and 35700 / 408
    // = 87 for the others; equal channels stay unchanged.
    p[0] = limit((510 * r - a * (g + b)) / d);
    p[1] = limit((510 * g - a * (r + b)) / d);
    p[2] = limit((510 * b - a * (r + g)) / d);
  }
}

}  // namespace quillon::reference
