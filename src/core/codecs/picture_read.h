// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// How a reader takes an empty path.
enum class EmptyPath { kBadParam, kOpened };

// Runs `read(path, out)`, which returns a codec error code, as one public
// codec operation: the error is cleared first and left as the read's; an empty
// path is error 5 (or is opened and fails, for a reader that says so); an
// allocation that fails anywhere in the read is error 1, never an abort. A
// failed read gives no picture.
RgbBuffer ReadPicture(const std::string& path, int (*read)(const std::string&, RgbBuffer&),
                      EmptyPath empty = EmptyPath::kBadParam);

}  // namespace quillon
