// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace quillon {

// Reduces a w x h RgbBuffer to at most `colours` colours (above 256 is 256, 0 or
// less is 1): writes one index per pixel into `idx` and the colours into the
// first entries of a Palette256 (B, G, R; byte 3 untouched; entries past the
// colours found are black). The palette comes from an octree of 5-bit cells
// pruned lightest first; pixels are mapped with a serpentine error diffusion.
// False on failure: error 5 for a null or empty argument, error 1 for memory or
// cancellation.
bool QuantizeRgb(const uint8_t* rgb, uint8_t* idx, int w, int h, int colours, uint8_t* palette);

// The same result computed with the plain per-pixel loop; QuantizeRgb must give
// the same indices and palette. Kept to check the fast form against.
bool QuantizeRgbReference(const uint8_t* rgb, uint8_t* idx, int w, int h, int colours,
                          uint8_t* palette);

}  // namespace quillon
