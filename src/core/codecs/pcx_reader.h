// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// Reads a PCX file: 1-, 4- and 8-bit pictures of one plane, 4 or 8 planes of
// 1 bit, and 24-bit (3 planes of 8 bits), run-length coded, with the header's
// 16-colour palette, the 256-colour palette at the end of the file or a grey
// ramp. Empty on failure: error 5 for an empty path, 2 when the file cannot be
// opened, 22 for a bad header, an unsupported depth or data that end early,
// 1 for memory or a size the file cannot hold, 14 when cancelled.
RgbBuffer PcxFileToRgb(const std::string& path);

}  // namespace quillon
