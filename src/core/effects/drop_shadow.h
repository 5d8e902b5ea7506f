// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   RgbBuffer canvas = DropShadow(m_pImage.get(), m_nWidth, m_nHeight, BackColor);
//   // canvas is (w + 20) x (h + 20); the picture sits at (7, 7) over a soft black shadow.
// `backColor` is 0x00BBGGRR. A null picture or a size that is not positive gives an empty
// buffer. Throws std::bad_alloc when memory is short (the caller reports it).

#include <cstdint>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Margin added on each axis around the picture, where the picture is pasted, and where
// the hole in the shadow mask sits (centred, so the shadow falls to the bottom right).
inline constexpr int kShadowMargin = 20;
inline constexpr int kShadowPictureOffset = 7;
inline constexpr int kShadowMaskOffset = kShadowMargin / 2;
inline constexpr double kShadowSigma = 3.2;

RgbBuffer DropShadow(const uint8_t* picture, int width, int height, uint32_t backColor);

namespace reference {
RgbBuffer DropShadow(const uint8_t* picture, int width, int height, uint32_t backColor);
}  // namespace reference

}  // namespace quillon
