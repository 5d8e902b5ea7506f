// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   GaussianBlur8(mask, width, height, 3.2);   // blurs a one-byte-per-pixel mask in place
// The mask is width x height bytes, rows top-down, no padding. Positions outside the mask
// count as 255. Sigma 0, a null mask or a size that is not positive leaves the mask as it is.
// Throws std::bad_alloc when the temporary buffer cannot be allocated.

#include <cstdint>
#include <vector>

namespace quillon {

// The largest sigma the blur accepts; larger values (and sigma not above 0) leave the
// mask unchanged rather than building a kernel wider than any picture.
inline constexpr double kMaxBlurSigma = 1000.0;

// The 2n + 1 normalised single-precision weights for sigma, or none for a sigma outside
// (0, kMaxBlurSigma].
std::vector<float> GaussianKernel(double sigma);

// Separable Gaussian blur of a one-byte mask with 2n + 1 single-precision weights,
// n = trunc((sigma + 1.5) x 2); each pass clamps to 0..255 and truncates.
void GaussianBlur8(uint8_t* mask, int width, int height, double sigma);

// GaussianBlur8 of a mask whose rows are all equal, in O(width x height) instead of
// O(width x height x (2n + 1)): the same bytes as GaussianBlur8 on such a mask.
void GaussianBlur8UniformRows(uint8_t* mask, int width, int height, double sigma);

namespace reference {
// The plain double-precision loop the fast form must match byte for byte.
void GaussianBlur8(uint8_t* mask, int width, int height, double sigma);
}  // namespace reference

}  // namespace quillon
