// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// A reference picture decoded by libpng's own simplified reader, independent
// of the program's codecs: 8-bit RGBA, rows top-down.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Decodes a PNG file; an empty picture when libpng refuses it.
RgbaPicture ReadPngReference(const std::string& path);

}  // namespace quillon::test
