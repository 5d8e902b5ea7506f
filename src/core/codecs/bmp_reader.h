// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads a BMP file: 1, 4, 8, 16, 24 and 32 bits, bottom-up and top-down rows,
// RLE4 and RLE8, 16- and 32-bit bit-field masks, and the 12-byte OS/2 header as
// well as the 40-byte and larger Windows headers. An empty result is a failure
// with the thread's last error set, except a width of 0 or less, which reads
// as no picture with error 0.
RgbBuffer BmpFileToRgb(const std::string& path);

}  // namespace quillon
