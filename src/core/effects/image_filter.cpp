// SPDX-License-Identifier: MIT
// The image filter's corrections. Grey conversion in integers: 0.30 R + 0.59 G + 0.11 B is
// K / 100 with K = 30 R + 59 G + 11 B; adding 0.001 keeps it at least 0.009 below the next
// integer, far beyond the double rounding error, so the truncation is K / 100 (all 2^24
// colours are compared in the tests). Colour boost looks each channel up in a table of
// (channel, sum of the other two) built with the same integer formula.
#include <algorithm>
#include <functional>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/image_filter.h"
#include "effects/tone_curve.h"

namespace quillon {

void AutoLevels(uint8_t* picture, int width, int height, double gamma) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  ToneCurve curve;
  curve.AutoLevels(picture, width, height, gamma);
}

void ApplyGamma(uint8_t* picture, int width, int height, double gamma) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  ToneCurve curve;
  curve.Levels(0, 255, 0, 255, gamma);
  curve.Apply(picture, width, height);
}

void ApplyBrightnessContrast(uint8_t* picture, int width, int height, int brightness,
                             int contrast) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  ToneCurve curve;
  curve.BrightnessContrast(brightness, contrast);
  curve.Apply(picture, width, height);
}

namespace {

__attribute__((target_clones("avx2", "default"))) void GreyPixels(uint8_t* picture, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = picture + i * 3;
    const uint32_t k = 30u * p[0] + 59u * p[1] + 11u * p[2];
    const auto g = static_cast<uint8_t>(k / 100);  // K <= 25500, so g <= 255
    p[0] = p[1] = p[2] = g;
  }
}

// work(first pixel, pixel count) over the picture's row bands.
void ForEachPixelBand(uint8_t* picture, int width, int height,
                      const std::function<void(uint8_t*, size_t)>& work) {
  const size_t stride = static_cast<size_t>(width) * 3;
  ForEachRowBand(height, stride, [&](int first, int end) {
    work(picture + static_cast<size_t>(first) * stride, static_cast<size_t>(end - first) * width);
  });
}

}  // namespace

void ConvertToGrey(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  ForEachPixelBand(picture, width, height, GreyPixels);
}

void ColourBoost(uint8_t* picture, int width, int height, int amount) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  // 64-bit steps: an unvalidated amount cannot overflow.
  const int64_t d = 2 * (255 - static_cast<int64_t>(amount));
  if (d == 0) return;
  // boosted[c * 511 + s]: channel value c with the other two summing to s.
  std::vector<uint8_t> boosted(256 * 511);
  for (int c = 0; c < 256; ++c) {
    for (int s = 0; s < 511; ++s) {
      const int64_t v = (510 * c - static_cast<int64_t>(amount) * s) / d;
      boosted[c * 511 + s] = static_cast<uint8_t>(v > 255 ? 255 : (v <= 0 ? 0 : v));
    }
  }
  ForEachPixelBand(picture, width, height, [&](uint8_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t* p = pixels + i * 3;
      const int r = p[0];
      const int g = p[1];
      const int b = p[2];
      p[0] = boosted[r * 511 + g + b];
      p[1] = boosted[g * 511 + r + b];
      p[2] = boosted[b * 511 + r + g];
    }
  });
}

}  // namespace quillon
