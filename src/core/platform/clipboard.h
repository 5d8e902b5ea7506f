// SPDX-License-Identifier: MIT
#pragma once

#include "platform/bitmap.h"

namespace quillon {

// The system clipboard's picture.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's contents with the picture; false when the
  // clipboard could not be opened.
  virtual bool SetImage(const Bitmap& picture) = 0;
  // The clipboard's picture, or an empty bitmap when it holds none.
  virtual Bitmap GetImage() = 0;
};

}  // namespace quillon
