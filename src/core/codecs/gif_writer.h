// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// Writes a w x h IndexBuffer with the 256 entries of a Palette256 (B, G, R, 0)
// as an 8-bit, non-interlaced GIF whose code stream uses no string compression:
// each code is one pixel or a run of one pixel value the decoder's table already
// holds. A transparent index of 0 or more adds a graphic control block (GIF89a).
// False with error 5 for a null buffer or palette or a size that does not fit
// the file's 16-bit fields, 2 when the file cannot be opened, 4 when writing
// fails. A cancelled write completes the file with the pixels sent so far,
// returns true and leaves error 14.
bool IndexedToGifFile(const std::string& path, const uint8_t* idx, int w, int h, int background,
                      int transparent, const uint8_t* palette);

}  // namespace quillon
