// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// One accent placed on the picture: the centre of the stamp in picture
// coordinates and the full path of the chosen accent picture.
struct AccentStamp {
  int x = 0;
  int y = 0;
  std::string path;
};

}  // namespace quillon
