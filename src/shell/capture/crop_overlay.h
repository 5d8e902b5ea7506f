// SPDX-License-Identifier: MIT
#pragma once

#include "document/image_exchange.h"

namespace quillon {

// The overlay in crop mode: the picture centred on a grey canvas over the
// whole screen, without magnifier; the selection cannot leave the picture.
class QtCropOverlay : public CropOverlay {
 public:
  std::optional<Bitmap> RunCrop(const uint8_t* rgb, int w, int h) override;
};

}  // namespace quillon
