// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

class UserMessages;

// The three files of one accent, derived from the chosen path by replacing its
// last three characters: the mask (.bmm), the colour picture (.bmc) and the
// preview (.bmp).
struct AccentFiles {
  std::string mask;
  std::string colour;
  std::string preview;
};

AccentFiles DeriveAccentFiles(const std::string& path);

// Stamps a colour picture through its mask, centred on (x, y), onto the first
// `rows` rows of a picture `width` pixels wide. Each channel becomes
// (stamp x (255 - a) + old x a) >> 8 with a the mask's first byte; points
// outside the picture are skipped. The two stamp pictures have the same size.
void BlendAccent(uint8_t* picture, int width, int rows, const RgbBuffer& colour,
                 const RgbBuffer& mask, int x, int y);

// Reads the accent's files and stamps it as BlendAccent does. A missing mask, a
// colour picture that cannot be read and a size mismatch are told to the user
// and leave the picture unchanged. True when the accent was stamped.
bool StampAccentFiles(uint8_t* picture, int width, int rows, const std::string& path, int x, int y,
                      UserMessages& messages);

}  // namespace quillon
