// SPDX-License-Identifier: MIT
#include "shell/qt/qt_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <memory>

namespace quillon {

// Moves pictures between the program's four-byte-per-pixel bitmaps and the Qt clipboard by way of
// RGB32 images. Rows are copied one at a time, each side giving its own row address. An empty
// bitmap, or one holding fewer bytes than its size needs, becomes a null image, which SetImage
// reports as failure. In the other direction a null image becomes a default Bitmap.
QImage BitmapToQImage(const Bitmap& bitmap) {
  if (bitmap.empty() || bitmap.pixels.size() < bitmap.stride() * static_cast<size_t>(bitmap.height))
    return {};
  // B, G, R, X bytes are QImage's RGB32 on a little-endian machine.
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < bitmap.height; ++y)
    std::memcpy(image.scanLine(y), bitmap.row(y), bitmap.stride());
  return image;
}

Bitmap QImageToBitmap(const QImage& image) {
  if (image.isNull()) return {};
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap;
  bitmap.width = rgb.width();
  bitmap.height = rgb.height();
  bitmap.pixels.resize(bitmap.stride() * static_cast<size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    std::memcpy(bitmap.row(y), rgb.constScanLine(y), bitmap.stride());
    // RGB32 carries 255 in the fourth byte, while the bitmap gets zero there.
    for (int x = 0; x < bitmap.width; ++x) bitmap.row(y)[x * 4 + 3] = 0;
  }
  return bitmap;
}

bool QtClipboard::SetImage(const Bitmap& picture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QImage image = BitmapToQImage(picture);
  if (!clipboard || image.isNull()) return false;
  auto data = std::make_unique<QMimeData>();
  // setImageData offers image/png, image/bmp and friends, encoded on request.
  data->setImageData(image);
  // The clipboard takes ownership of the data, hence the release.
  clipboard->setMimeData(data.release());
  return true;
}

Bitmap QtClipboard::GetImage() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return {};
  return QImageToBitmap(clipboard->image());
}

}  // namespace quillon
