// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   Buttonize(m_pImage.get(), m_nWidth, m_nHeight);   // in place, same size
//   EmbossLight(picture, mask, w, h, 45, 30, 255, 75, false);
// `mask` is w x h bytes (a height field, rows top-down); the mask's rows light the picture
// bottom to top. A null buffer or a size that is not positive is left alone. Buttonize
// throws std::bad_alloc when its mask cannot be allocated.

#include <cstdint>

namespace quillon {

// Bump-lights `picture` in place from the height field `mask`.
void EmbossLight(uint8_t* picture, const uint8_t* mask, int width, int height, double azimuth,
                 double elevation, double scale, int depth, bool squared);

// Lights the edges as a raised button lit from the top left: a sigma 1.6 blur of an
// all-zero mask drives EmbossLight(45, 30, 255, 75, not squared).
void Buttonize(uint8_t* picture, int width, int height);

namespace reference {
void EmbossLight(uint8_t* picture, const uint8_t* mask, int width, int height, double azimuth,
                 double elevation, double scale, int depth, bool squared);
void Buttonize(uint8_t* picture, int width, int height);
}  // namespace reference

}  // namespace quillon
