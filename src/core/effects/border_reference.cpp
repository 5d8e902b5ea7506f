// SPDX-License-Identifier: MIT
// The border as the plain loops: left and right column of every row, then the top and
// bottom row of every column.
#include "effects/border.h"
#include "effects/effect_args.h"

namespace quillon::reference {

void Border(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  auto black = [&](int x, int y) {
    uint8_t* p = picture + (static_cast<size_t>(y) * width + x) * 3;
    p[0] = p[1] = p[2] = 0;
  };
  for (int y = 0; y < height; ++y) {
    black(0, y);
    black(width - 1, y);
  }
  for (int x = 0; x < width; ++x) {
    black(x, 0);
    black(x, height - 1);
  }
}

}  // namespace quillon::reference
