// SPDX-License-Identifier: MIT
// EmbossLight as the plain loop: cyclic neighbours, the mask's rows lighting the picture
// bottom to top, and the edge copies after every position in their fixed order.
#include <cstring>
#include <vector>

#include "effects/effect_args.h"
#include "effects/emboss_light.h"
#include "effects/emboss_shade.h"
#include "effects/gaussian_blur.h"

namespace quillon::reference {

void EmbossLight(uint8_t* picture, const uint8_t* mask, int width, int height, double azimuth,
                 double elevation, double scale, int depth, bool squared) {
  using namespace effects_detail;
  if (!HasPixels(picture, width, height) || mask == nullptr) return;
  if (!EmbossParametersValid(azimuth, elevation, scale, depth)) return;
  const EmbossShade shade = MakeEmbossShade(azimuth, elevation, scale, depth, squared);
  const int w = width;
  const int h = height;
  auto M = [&](int r, int c) -> int { return mask[static_cast<size_t>(r) * w + c]; };
  auto P = [&](int r, int c) { return picture + (static_cast<size_t>(r) * w + c) * 3; };
  for (int i = 0; i < h; ++i) {
    const int u = (i + 1) % h;
    const int v = (i - 1 + h) % h;
    const int row = h - 1 - i;
    for (int j = 0; j < w; ++j) {
      const int jm = (j - 1 + w) % w;
      const int jp = (j + 1) % w;
      const int nx = M(i, jm) + M(v, jm) + M(u, jm) - M(i, jp) - M(v, jp) - M(u, jp);
      const int ny = M(u, j) + M(u, jm) + M(u, jp) - M(v, j) - M(v, jm) - M(v, jp);
      if (nx != 0 || ny != 0) {
        const int delta = EmbossDelta(shade, nx, ny);
        uint8_t* p = P(row, j);
        for (int c = 0; c < 3; ++c) p[c] = AddClamped(p[c], delta);
      }
      // Edge copies; on a picture 1 pixel wide or high a copy without a source is skipped.
      if (j == 1) std::memcpy(P(row, 0), P(row, 1), 3);
      if (j == w - 1 && w >= 2) std::memcpy(P(row, w - 1), P(row, w - 2), 3);
      if (i == 1) std::memcpy(P(h - 1, j), P(h - 2, j), 3);
      if (i == h - 1 && h >= 2) std::memcpy(P(0, j), P(1, j), 3);
    }
  }
}

void Buttonize(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  std::vector<uint8_t> mask(effects_detail::PixelCount(width, height), 0);
  reference::GaussianBlur8(mask.data(), width, height, 1.6);
  reference::EmbossLight(picture, mask.data(), width, height, 45, 30, 255, 75, false);
}

}  // namespace quillon::reference
