// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   Feather(m_pImage.get(), m_nWidth, m_nHeight, BackColor);   // in place, same size
// Fades the picture into `backColor` (0x00BBGGRR) outside the inscribed ellipse. A null
// picture or a size that is not positive is left alone. Throws std::bad_alloc when the
// row tables cannot be allocated.

#include <cstdint>

namespace quillon {

void Feather(uint8_t* picture, int width, int height, uint32_t backColor);

namespace reference {
void Feather(uint8_t* picture, int width, int height, uint32_t backColor);
}  // namespace reference

}  // namespace quillon
