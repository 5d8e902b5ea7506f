// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads any PNG into 8-bit RGB: palettes and low-bit grey are expanded, grey
// becomes RGB, 16-bit samples keep their high byte, and alpha or transparency
// is composited on the file's bKGD colour (or the thread's background, black by
// default). A file with a gAMA value g is gamma-corrected by 1 / (s g), s being
// the thread's screen gamma (2.9); a file without gAMA is not corrected. Text
// chunks and pHYs go to the thread's codec state. An empty result is a failure
// with the thread's last error set (15 for a corrupt file).
RgbBuffer PngFileToRgb(const std::string& path);

// Writes an RgbBuffer as an 8-bit truecolour PNG with tIME, bKGD, pHYs, the
// thread's text chunks (then emptied) and, when gamma is above 0, gAMA. False on
// failure, with the thread's last error set.
bool RgbToPngFile(const std::string& path, const uint8_t* rgb, int w, int h, double gamma);

// Writes an IndexBuffer as an 8-bit palette PNG whose PLTE holds exactly the
// first `colours` (1 to 256) entries of a Palette256; the same chunks as above.
bool IndexedToPngFile(const std::string& path, const uint8_t* idx, int w, int h, int colours,
                      const uint8_t* palette, double gamma);

}  // namespace quillon
