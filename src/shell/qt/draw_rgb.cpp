// SPDX-License-Identifier: MIT
#include "shell/qt/draw_rgb.h"

#include <QImage>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/pixel_buffer.h"

namespace quillon {

bool DrawRgb(QPainter* painter, const uint8_t* rgb, int w, int h, const QRect& dest) {
  CodecCall call;
  if (!painter || !rgb || ImageBytes(w, h, 3) == 0) return call.Fail(kCodecBadParam);
  // The RgbBuffer layout is Qt's RGB888 with rows of w x 3 bytes: paint the
  // picture where it lies, without converting a copy on every repaint.
  const QImage image(rgb, w, h, static_cast<qsizetype>(w) * 3, QImage::Format_RGB888);
  if (dest.size() == image.size())
    painter->drawImage(dest.topLeft(), image);
  else
    painter->drawImage(dest, image);
  return true;
}

}  // namespace quillon
