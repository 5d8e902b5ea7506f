// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include "platform/bitmap.h"
#include "platform/clipboard.h"

namespace quillon {

// Converts between the device picture and a QImage (32-bit, opaque).
QImage BitmapToQImage(const Bitmap& bitmap);
Bitmap QImageToBitmap(const QImage& image);

// The desktop clipboard. A picture is offered as PNG and BMP (and the other
// image types Qt adds), so any program can paste it. On X11 the data lives in
// this process: when the program exits while it owns the clipboard, Qt offers
// it to a running clipboard manager (SAVE_TARGETS); without one it is gone.
class QtClipboard : public Clipboard {
 public:
  bool SetImage(const Bitmap& picture) override;
  Bitmap GetImage() override;
};

}  // namespace quillon
