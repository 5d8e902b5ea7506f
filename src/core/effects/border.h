// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   Border(m_pImage.get(), m_nWidth, m_nHeight);   // one-pixel black frame, in place
// A null picture or a size that is not positive is left alone.

#include <cstdint>

namespace quillon {

void Border(uint8_t* picture, int width, int height);

namespace reference {
void Border(uint8_t* picture, int width, int height);
}  // namespace reference

}  // namespace quillon
