// SPDX-License-Identifier: MIT
#include "platform/qt/draw_rgb.h"

#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "platform/qt/qt_clipboard.h"

namespace quillon {

bool DrawRgb(QPainter* painter, const uint8_t* rgb, int w, int h, const QRect& dest) {
  if (!painter || !rgb) {
    SetCodecError(5);
    return false;
  }
  // The same road as every device picture: through the codec layer's bitmap.
  QImage image = BitmapToQImage(RgbToBitmap(rgb, w, h));
  if (image.isNull()) return false;
  if (dest.size() == image.size())
    painter->drawImage(dest.topLeft(), image);
  else
    painter->drawImage(dest, image);
  return true;
}

}  // namespace quillon
