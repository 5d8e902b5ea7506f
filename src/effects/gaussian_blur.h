// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   GaussianBlur8(mask, width, height, 3.2);   // blurs a one-byte-per-pixel mask in place
// The mask is width x height bytes, rows top-down, no padding. Positions outside the mask
// count as 255. Sigma 0, a null mask or a size that is not positive leaves the mask as it is.
// Throws std::bad_alloc when the temporary buffer cannot be allocated.

#include <cstdint>

namespace quillon {

// Separable Gaussian blur of a one-byte mask with 2n + 1 single-precision weights,
// n = trunc((sigma + 1.5) x 2); each pass clamps to 0..255 and truncates.
void GaussianBlur8(uint8_t* mask, int width, int height, double sigma);

namespace reference {
// The plain double-precision loop the fast form must match byte for byte.
void GaussianBlur8(uint8_t* mask, int width, int height, double sigma);
}  // namespace reference

}  // namespace quillon
