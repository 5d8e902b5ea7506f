// SPDX-License-Identifier: MIT
// The fast shadow blurs the mask with the exact fast blur, maps mask values to colours
// through a 256-entry table and computes only the canvas pixels the picture leaves visible.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/drop_shadow.h"
#include "effects/effect_args.h"
#include "effects/gaussian_blur.h"

namespace quillon {
namespace {

// The shadow colour of every mask value: max(0, background - (255 - m)) per channel.
std::array<uint8_t, 256 * 3> ShadowColours(uint32_t backColor) {
  std::array<uint8_t, 256 * 3> table{};
  for (int m = 0; m < 256; ++m)
    for (int c = 0; c < 3; ++c)
      table[m * 3 + c] = static_cast<uint8_t>(
          std::max(0, effects_detail::ColourChannel(backColor, c) - (255 - m)));
  return table;
}

void ShadeSpan(const uint8_t* mask, const std::array<uint8_t, 256 * 3>& colours, uint8_t* out,
               int count) {
  for (int x = 0; x < count; ++x) std::memcpy(out + x * 3, &colours[mask[x] * 3], 3);
}

}  // namespace

RgbBuffer DropShadow(const uint8_t* picture, int width, int height, uint32_t backColor) {
  if (!effects_detail::HasPixels(picture, width, height)) return {};
  const int w2 = width + kShadowMargin;
  const int h2 = height + kShadowMargin;
  RgbBuffer canvas = RgbBuffer::AllocateForOverwrite(w2, h2);  // every pixel is set below
  const size_t stride = static_cast<size_t>(w2);
  std::vector<uint8_t> mask(ImageBytes(w2, h2, 1), 255);
  for (int y = kShadowMaskOffset; y < kShadowMaskOffset + height; ++y)
    std::memset(mask.data() + y * stride + kShadowMaskOffset, 0, width);
  GaussianBlur8(mask.data(), w2, h2, kShadowSigma);

  const auto colours = ShadowColours(backColor);
  const int top = kShadowPictureOffset;
  const int right = kShadowPictureOffset + width;  // first column right of the picture
  ForEachRowBand(h2, static_cast<size_t>(w2) * 3, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* m = mask.data() + y * stride;
      uint8_t* out = canvas.row(y);
      if (y < top || y >= top + height) {
        ShadeSpan(m, colours, out, w2);
        continue;
      }
      ShadeSpan(m, colours, out, top);
      std::memcpy(out + top * 3, picture + static_cast<size_t>(y - top) * width * 3,
                  static_cast<size_t>(width) * 3);
      ShadeSpan(m + right, colours, out + static_cast<size_t>(right) * 3, w2 - right);
    }
  });
  return canvas;
}

}  // namespace quillon
