// SPDX-License-Identifier: MIT
#pragma once

// How to call (each in place, in this order and each only when its switch is on):
//   AutoLevels(p, w, h, 0);   ApplyGamma(p, w, h, DGamma);   ConvertToGrey(p, w, h);
//   ColourBoost(p, w, h, IBoost);   ApplyBrightnessContrast(p, w, h, B, C);
// A null picture or a size that is not positive is left alone. The curve-based ones throw
// std::bad_alloc when their tables cannot be allocated.

#include <cstdint>

namespace quillon {

void AutoLevels(uint8_t* picture, int width, int height, double gamma);
void ApplyGamma(uint8_t* picture, int width, int height, double gamma);
void ApplyBrightnessContrast(uint8_t* picture, int width, int height, int brightness, int contrast);
// g = 0.30 R + 0.59 G + 0.11 B + 0.001, truncated, at most 255, into all three channels.
void ConvertToGrey(uint8_t* picture, int width, int height);
// Pushes each channel away from the other two; amount 0 is the identity, 255 does nothing.
void ColourBoost(uint8_t* picture, int width, int height, int amount);

namespace reference {
void ConvertToGrey(uint8_t* picture, int width, int height);
void ColourBoost(uint8_t* picture, int width, int height, int amount);
}  // namespace reference

}  // namespace quillon
