// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>

namespace quillon {

// Paints a w x h RgbBuffer picture stretched into dest. Returns false (and sets
// codec error 5) for a null buffer or painter or a picture that cannot be converted.
bool DrawRgb(QPainter* painter, const uint8_t* rgb, int w, int h, const QRect& dest);

}  // namespace quillon
