// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace quillon {

// One monitor of the desktop, in device pixels of the whole screen.
struct MonitorInfo {
  std::string name;
  Rect rect;
  bool primary = false;
};

// The outcome of a screen grab: the picture, or an empty picture and the
// reason it could not be taken.
struct ScreenGrab {
  Bitmap picture;
  std::string error;  // empty on success

  bool ok() const { return error.empty() && !picture.empty(); }
};

// The whole desktop (every monitor) as one picture in device pixels.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A frozen copy of every pixel of the desktop.
  virtual ScreenGrab Grab() = 0;
  // Where the monitors lie; one monitor covering the screen when unknown.
  virtual std::vector<MonitorInfo> Monitors() = 0;
};

}  // namespace quillon
