// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "codecs/pixel_buffer.h"

namespace quillon {

// The first word of the single-instance message that pins a picture: "pin
// NAME", NAME a BMP file the sender left in the private runtime folder.
inline constexpr const char* kPinMessage = "pin";

// Pins a picture: in the running program of this user when there is one (the
// picture goes over as a BMP file in the user's private runtime folder),
// else in a window of this process, which ends when the last pin closes.
// Returns the exit status.
int PinPicture(const RgbBuffer& picture);

// The picture a "pin NAME" message names, read and removed; nothing for a
// name that is not one the sender makes, or a file that is not a picture.
std::optional<QImage> TakeHandedPin(const QByteArray& name);

}  // namespace quillon
