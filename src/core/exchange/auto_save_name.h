// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// The automatic-save name after `name`: the digits that end the name before its
// last four characters (the dot and a three-letter extension) read as a number,
// plus one, written without leading zeros ("snap9.bmp" gives "snap10.bmp",
// "shot.jpg" gives "shot1.jpg", "shot007.png" gives "shot8.png").
std::string NextAutoSaveName(const std::string& name);

}  // namespace quillon
