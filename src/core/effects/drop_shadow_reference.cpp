// SPDX-License-Identifier: MIT
// The drop shadow as plain loops over the whole canvas.
#include <algorithm>
#include <vector>

#include "effects/drop_shadow.h"
#include "effects/effect_args.h"
#include "effects/gaussian_blur.h"

namespace quillon::reference {

// Builds the shadow as a one-byte mask, turns each mask value into a colour over the whole canvas,
// then pastes the picture. The paste has to come last, because the shading loop writes every
// canvas pixel.
RgbBuffer DropShadow(const uint8_t* picture, int width, int height, uint32_t backColor) {
  using effects_detail::ColourChannel;
  if (!effects_detail::HasPixels(picture, width, height)) return {};
  const int w2 = width + kShadowMargin;
  const int h2 = height + kShadowMargin;
  RgbBuffer canvas = RgbBuffer::Allocate(w2, h2);
  // 255 means no shadow and 0 full shadow; the blur makes the values between.
  std::vector<uint8_t> mask(ImageBytes(w2, h2, 1), 255);
  for (int y = kShadowMaskOffset; y < kShadowMaskOffset + height; ++y)
    for (int x = kShadowMaskOffset; x < kShadowMaskOffset + width; ++x)
      mask[static_cast<size_t>(y) * w2 + x] = 0;
  reference::GaussianBlur8(mask.data(), w2, h2, kShadowSigma);
  for (int y = 0; y < h2; ++y) {
    for (int x = 0; x < w2; ++x) {
      const int m = mask[static_cast<size_t>(y) * w2 + x];
      uint8_t* out = canvas.row(y) + static_cast<size_t>(x) * 3;
      // Mask 255 keeps the background channel; mask 155 turns 200 into 100, and 60 stops at 0
      // instead of wrapping in the byte.
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>(std::max(0, ColourChannel(backColor, c) - (255 - m)));
    }
  }
  for (int y = 0; y < h2; ++y) {
    for (int x = 0; x < w2; ++x) {
      if (x < kShadowPictureOffset || y < kShadowPictureOffset) continue;
      // With the offset of 7, 13 of the 20 margin columns and rows stay visible to the right and
      // below.
      if (x - kShadowPictureOffset >= width || y - kShadowPictureOffset >= height) continue;
      const uint8_t* in =
          picture +
          (static_cast<size_t>(y - kShadowPictureOffset) * width + (x - kShadowPictureOffset)) * 3;
      uint8_t* out = canvas.row(y) + static_cast<size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) out[c] = in[c];
    }
  }
  return canvas;
}

}  // namespace quillon::reference
