// SPDX-License-Identifier: MIT
// Applying a tone curve as the plain loop: one lookup of the integer table per byte.
#include "effects/effect_args.h"
#include "effects/tone_curve.h"

namespace quillon {
namespace reference {

void ApplyCurve(const ToneCurve& curve, uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const size_t bytes = effects_detail::PixelCount(width, height) * 3;
  for (size_t i = 0; i < bytes; ++i) picture[i] = static_cast<uint8_t>(curve[picture[i]]);
}

}  // namespace reference
}  // namespace quillon
