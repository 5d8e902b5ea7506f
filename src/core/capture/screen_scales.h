// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/rect.h"

namespace quillon {

// One screen of the widget toolkit: where it lies in device pixels and how
// many device pixels one of its logical pixels is. Its logical rectangle
// starts at the same point as its device rectangle and is `ratio` times
// smaller, which is how the toolkit lays out screens it scales.
struct ScreenScale {
  Rect device;
  double ratio = 1;
};

// A point in the toolkit's logical pixels of the desktop.
struct LogicalPoint {
  double x = 0;
  double y = 0;
};

// A logical point as the device pixel it falls on, through the screen that
// holds it (the nearest one for a point outside every screen; one to one
// without screens). Each monitor maps its own pixels, so a desktop whose
// monitors have different ratios maps exactly on each of them.
Point DeviceFromLogical(const std::vector<ScreenScale>& screens, LogicalPoint p);
// A device pixel's top-left corner as a logical point, the same way round.
LogicalPoint LogicalFromDevice(const std::vector<ScreenScale>& screens, Point p);
// The ratio of the screen that holds the device pixel p.
double RatioAt(const std::vector<ScreenScale>& screens, Point p);

}  // namespace quillon
