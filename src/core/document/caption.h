// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "codecs/pixel_buffer.h"
#include "document/capture_settings.h"
#include "platform/text_rasterizer.h"

namespace quillon {

// Rows of background between the picture and the caption's first text row.
inline constexpr int kCaptionTopRows = 5;
// The text block starts this many pixels from the picture's left edge.
inline constexpr int kCaptionLeftMargin = 2;
// The text block is the picture's width less this many pixels.
inline constexpr int kCaptionWidthLoss = 5;

// The caption font: the dialog's LOGFONT with the height, weight and italic
// taken from the size (truncated), bold and italic settings.
TextFont CaptionFont(const LogFont& font, double size, int bold, int italic);

// A new picture of the first `baseHeight` rows of `image` with a caption band
// below: kCaptionTopRows rows of the background colour (COLORREF 0x00BBGGRR),
// then the text rows, ink black, the text kCaptionLeftMargin pixels from the
// left. Throws std::bad_alloc when the picture cannot be allocated.
RgbBuffer AppendCaptionBand(const uint8_t* image, int width, int baseHeight,
                            const TextPicture& text, int backColor);

}  // namespace quillon
