// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

#include "codecs/pixel_buffer.h"

class QWidget;

namespace quillon {

class PinWindow;

// Every picture pinned on the screen by this program. A picture goes where
// the pointer is unless a place is given (where it was captured); "close all"
// on any pin closes them all. Where the desktop lets no program stay above
// the others (Wayland) pins are ordinary windows, and the user is told once.
class PinBoard : public QObject {
  Q_OBJECT

 public:
  PinBoard();
  ~PinBoard() override;

  // `topLeft` in device pixels of the desktop.
  PinWindow* Pin(QImage picture, std::optional<QPoint> topLeft = std::nullopt);
  void CloseAll();
  int count() const;

 signals:
  // The last pin was closed.
  void allClosed();

 private:
  QList<QPointer<PinWindow>> m_pins;
  bool m_toldNotAbove = false;
};

// The picture as a QImage of its own pixels, and back.
QImage PictureImage(const RgbBuffer& picture);
QImage PictureImage(const uint8_t* rgb, int width, int height);

// Asks where and in which format (the export dialog, from the last export's
// folder) and writes the picture there, telling a failure.
void SavePictureAs(const QImage& picture, QWidget* parent);
RgbBuffer ImagePicture(const QImage& image);

}  // namespace quillon
