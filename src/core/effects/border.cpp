// SPDX-License-Identifier: MIT
// The fast border clears the top and bottom rows in one go and touches two pixels of
// every other row. The frame is black whatever the background colour.
#include <cstring>

#include "effects/border.h"
#include "effects/effect_args.h"

namespace quillon {

void Border(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const size_t stride = static_cast<size_t>(width) * 3;
  std::memset(picture, 0, stride);
  std::memset(picture + (height - 1) * stride, 0, stride);
  for (int y = 1; y < height - 1; ++y) {
    std::memset(picture + y * stride, 0, 3);
    std::memset(picture + y * stride + stride - 3, 0, 3);
  }
}

}  // namespace quillon
