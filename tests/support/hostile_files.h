// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// Small files that once cost gigabytes or seconds to read, rebuilt from their
// descriptions. Each comes with the ending its reader is chosen by.
struct HostileFile {
  const char* name;
  const char* ending;
  const char* what;
  std::vector<uint8_t> (*make)();
};

// 1 x 1 PNG with 1000 zTXt chunks of 2.3 kB, each inflating to 2.3 MB.
std::vector<uint8_t> PngTextBomb();
// 1.75 MB progressive 4:4:4 JPEG claiming 16384 x 16384, 480 scans.
std::vector<uint8_t> ProgressiveJpegBomb();
// 120-byte RLE8 BMP claiming 16384 x 16384.
std::vector<uint8_t> RleBmpBomb();
// 2 kB fax-coded TIFF claiming 16384 x 16384 whose data do not decode.
std::vector<uint8_t> FaxTiffBomb();
// 14 kB GIF claiming 14934 x 14934 (669 MB of picture).
std::vector<uint8_t> GifSizeBomb();
// 14 kB GIF of 6000 x 6000 whose data decode 29 M pixels, then break.
std::vector<uint8_t> GifLzwBomb();

// Every one of them.
const std::vector<HostileFile>& HostileFiles();

}  // namespace quillon::test
