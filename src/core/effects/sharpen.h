// SPDX-License-Identifier: MIT
#pragma once

// How to call (a codec-layer operation):
//   RgbBuffer copy = ...same size as the image...;
//   SharpenRgb(m_pImage.get(), copy.data(), m_nWidth, m_nHeight, static_cast<int>(Value * 0.5));
//   // then copy the destination back over the image.
// Returns true on success (error kCodecOk). Sets kCodecBadParam (5) and returns false when
// a buffer is null or both are the same; kCodecCancelled (14) when the progress callback
// (called after each row, outermost operation only) asks to stop. A size that is not
// positive does nothing and succeeds. No allocation.

#include <cstdint>

namespace quillon {

// 3 x 3 Laplacian sharpen with k = clamp(amount, 0, 100) x 0.005, edges clamped.
bool SharpenRgb(const uint8_t* source, uint8_t* destination, int width, int height, int amount);

namespace reference {
bool SharpenRgb(const uint8_t* source, uint8_t* destination, int width, int height, int amount);
}  // namespace reference

}  // namespace quillon
