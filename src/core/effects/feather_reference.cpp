// SPDX-License-Identifier: MIT
// Feather as a plain loop: the mask value of each pixel from the inscribed ellipse, then
// the blend with the background shifted right by 8 bits.
#include "effects/effect_args.h"
#include "effects/feather.h"

namespace quillon::reference {

void Feather(uint8_t* picture, int width, int height, uint32_t backColor) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const int cx = width / 2;
  const int cy = height / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int a = 255;  // a picture 1 pixel wide or high has no inside: 0 / 0 is not computed
      if (cx != 0 && cy != 0) {
        double d =
            effects_detail::SquaredRatio(x - cx, cx) + effects_detail::SquaredRatio(y - cy, cy);
        if (d > 1) d = 1;
        const int v = static_cast<int>((1 - d) * 255);
        a = 255 - v;
      }
      uint8_t* p = picture + (static_cast<size_t>(y) * width + x) * 3;
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(
            (a * effects_detail::ColourChannel(backColor, c) + p[c] * (255 - a)) >> 8);
    }
  }
}

}  // namespace quillon::reference
