// SPDX-License-Identifier: MIT
// The fast feather computes the column and row terms of the ellipse distance once (the
// same double divisions the plain loop makes per pixel, added in the same order) and the
// blend in integers.
#include <vector>

#include "effects/effect_args.h"
#include "effects/feather.h"

namespace quillon {
namespace {

__attribute__((target_clones("avx2", "default"))) void MaskRow(const double* __restrict columnTerm,
                                                               double rowTerm,
                                                               uint8_t* __restrict alpha,
                                                               int width) {
  for (int x = 0; x < width; ++x) {
    double d = columnTerm[x] + rowTerm;
    d = d > 1 ? 1 : d;
    alpha[x] = static_cast<uint8_t>(255 - static_cast<int>((1 - d) * 255));
  }
}

void BlendRow(uint8_t* __restrict p, const uint8_t* __restrict alpha, const int* background,
              int width) {
  for (int x = 0; x < width; ++x) {
    const int a = alpha[x];
    for (int c = 0; c < 3; ++c) p[x * 3 + c] = static_cast<uint8_t>((a * background[c] + p[x * 3 + c] * (255 - a)) >> 8);
  }
}

}  // namespace

void Feather(uint8_t* picture, int width, int height, uint32_t backColor) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const int background[3] = {effects_detail::ColourChannel(backColor, 0),
                             effects_detail::ColourChannel(backColor, 1),
                             effects_detail::ColourChannel(backColor, 2)};
  const int cx = width / 2;
  const int cy = height / 2;
  std::vector<uint8_t> alpha(static_cast<size_t>(width), 255);
  std::vector<double> columnTerm(static_cast<size_t>(width));
  for (int x = 0; x < width && cx != 0; ++x)
    columnTerm[x] = effects_detail::SquaredRatio(x - cx, cx);
  for (int y = 0; y < height; ++y) {
    if (cx != 0 && cy != 0) {
      const double rowTerm =
          effects_detail::SquaredRatio(y - cy, cy);
      MaskRow(columnTerm.data(), rowTerm, alpha.data(), width);
    }
    BlendRow(picture + static_cast<size_t>(y) * width * 3, alpha.data(), background, width);
  }
}

}  // namespace quillon
