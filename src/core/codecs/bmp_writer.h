// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// Writes an RgbBuffer as a 24-bit BMP. False on failure, with the thread's last error set.
bool RgbToBmpFile(const std::string& path, const uint8_t* rgb, int w, int h);

// Writes an IndexBuffer with the first `colours` entries of a Palette256 as a
// 1-, 4- or 8-bit BMP (any other depth is error 5).
bool IndexedToBmpFile(const std::string& path, const uint8_t* idx, int w, int h, int bits,
                      int colours, const uint8_t* palette);

}  // namespace quillon
