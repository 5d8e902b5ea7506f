// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads a JPEG file (baseline, progressive, arithmetic-coded, grey or colour).
// The COM comments and the JFIF density go to the thread's codec state. Grey
// files read with R = G = B; CMYK and YCCK files are converted to RGB
// (CmykRowToRgb). An empty result is a failure with the thread's last error
// set (9 for any decoding error and for files in other colour spaces).
RgbBuffer JpegFileToRgb(const std::string& path);

// Writes an RgbBuffer as a JPEG file: `colour` nonzero writes three-component
// colour, zero one-component grey; `progressive` nonzero uses the library's
// simple progressive script. The quality goes to the library unchanged (it
// limits it to 1..100). Density, DCT method and COM comments come from the
// thread's codec state. False on failure, with the thread's last error set.
bool RgbToJpegFile(const std::string& path, const uint8_t* rgb, int w, int h, int quality,
                   int colour, int progressive);

// One row of CMYK samples as the library decodes them, which store each ink
// inverted (255 is no ink, as Adobe's files do and as the JPEG tools and
// image libraries read every CMYK JPEG), converted to R, G, B: a colour
// channel is the product of its inverted ink and the inverted black,
// c x k / 255, rounded.
void CmykRowToRgb(const uint8_t* cmyk, size_t pixels, uint8_t* rgb);

// The grey value a grey JPEG stores for one pixel: 0.299 R + 0.587 G + 0.114 B
// in double precision, truncated.
uint8_t JpegGreyValue(uint8_t r, uint8_t g, uint8_t b);

}  // namespace quillon
