// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads a JPEG file (baseline, progressive, arithmetic-coded, grey or colour).
// The COM comments and the JFIF density go to the thread's codec state. Grey
// files read with R = G = B; CMYK files read as black without an error. An
// empty result is a failure with the thread's last error set (9 for any
// decoding error).
RgbBuffer JpegFileToRgb(const std::string& path);

// Writes an RgbBuffer as a JPEG file: `colour` nonzero writes three-component
// colour, zero one-component grey; `progressive` nonzero uses the library's
// simple progressive script. The quality goes to the library unchanged (it
// limits it to 1..100). Density, DCT method and COM comments come from the
// thread's codec state. False on failure, with the thread's last error set.
bool RgbToJpegFile(const std::string& path, const uint8_t* rgb, int w, int h, int quality,
                   int colour, int progressive);

// The grey value a grey JPEG stores for one pixel: 0.299 R + 0.587 G + 0.114 B
// in double precision, truncated.
uint8_t JpegGreyValue(uint8_t r, uint8_t g, uint8_t b);

}  // namespace quillon
