// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads the first image of a TIFF file through libtiff's RGBA interface (the
// alpha byte is dropped, nothing is composited) and stores the file's
// resolution unit and truncated X and Y resolutions in the thread's TIFF
// resolution fields. The pixel block is w x h x 4 bytes long; its first
// w x h x 3 bytes are the picture. Three timing lines go to DebugOutput.
// Empty on failure: error 2 when the file cannot be opened, 20 when libtiff
// cannot decode it (or it has no pixels), 1 for memory, 14 when cancelled.
// libtiff's own warnings and errors go to DebugOutput.
RgbBuffer TiffFileToRgb(const std::string& path);

}  // namespace quillon
