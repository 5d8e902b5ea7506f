// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/gif_messages.h"
#include "codecs/pixel_buffer.h"

namespace quillon {

// The first image of a GIF file, and the message to show: kGifNoError, a
// warning that does not stop the read (non-square pixels), or why the read
// failed (then the picture is empty). No codec error code is set.
struct GifReadResult {
  RgbBuffer picture;
  std::string message = kGifNoError;
};

// Reads the first image of a GIF87a or GIF89a file. Corrupt code data fails;
// data that end early end the image, the pixels not reached staying black.
GifReadResult GIFRead(const std::string& path);

}  // namespace quillon
