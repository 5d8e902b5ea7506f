// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// The first image of a GIF file as an independent decoder (giflib) reads it.
struct GiflibImage {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgb;  // indices through the image's colour map, black past its end
  int transparent = -1;      // from the graphic control block, -1 when none
};

GiflibImage DecodeWithGiflib(const std::string& path);

}  // namespace quillon::test
