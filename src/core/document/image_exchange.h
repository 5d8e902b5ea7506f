// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace quillon {

// Asks the user for a picture file to open (the open dialog in the shell).
class ImageFileChooser {
 public:
  virtual ~ImageFileChooser() = default;
  // The chosen file's full path, or nothing when the user cancelled.
  // `lastPath` is the file opened last time ("Import"/"Path"), for the folder.
  virtual std::optional<std::string> ChooseImageToOpen(const std::string& lastPath) = 0;
};

// Lets the user cut a part out of a picture (the overlay's crop mode).
class CropOverlay {
 public:
  virtual ~CropOverlay() = default;
  // The selected part of the w x h RGB picture, or nothing when cancelled.
  virtual std::optional<Bitmap> RunCrop(const uint8_t* rgb, int w, int h) = 0;
};

}  // namespace quillon
