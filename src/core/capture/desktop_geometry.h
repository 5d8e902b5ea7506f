// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

// The one geometry of a frozen desktop. Every monitor has its logical
// rectangle (where the desktop lays it out), its own scale, and its rectangle
// in the frozen picture's pixels (MonitorInfo). Pointer positions, the
// selection and the saved rectangle all go through these functions, so each
// back end only says what it delivered.

// A monitor as the desktop lays it out: logical pixels and its own scale.
struct LogicalMonitor {
  std::string name;
  Rect logical;
  double scale = 1;
  bool primary = false;
};

// A position in logical pixels of the desktop.
struct DesktopPoint {
  double x = 0;
  double y = 0;
};

// The rounding rule, written once: a position `units` at `density` pixels
// per unit falls on pixel floor(units x density). A position computed back
// from a pixel lands a hair below it, which the small allowance keeps there.
int PixelAt(double units, double density);

// Where each monitor lies in a picture of the whole desktop of the given
// size, as a desktop back end delivers it: every monitor drawn at one density
// (the largest scale, or 1), the picture covering the monitors' bounding
// rectangle; or each monitor at its own scale, side by side in one row in the
// order of their logical positions. Nothing when the picture fits neither:
// then where a pixel belongs is not known.
std::optional<std::vector<MonitorInfo>> PlaceMonitors(const std::vector<LogicalMonitor>& monitors,
                                                      int pictureWidth, int pictureHeight);

// How many picture pixels one logical pixel of the monitor is (1 where the
// monitor has no logical rectangle: the picture's pixels are its own).
double PictureDensity(const MonitorInfo& m);

// The picture pixel a logical position falls on, through the monitor whose
// logical rectangle holds it (the nearest for a position outside every one).
// Monitors without logical rectangles take the position as picture pixels.
Point PictureFromDesktop(const std::vector<MonitorInfo>& monitors, DesktopPoint p);
// A picture pixel's top-left corner as a logical position, the same way round.
DesktopPoint DesktopFromPicture(const std::vector<MonitorInfo>& monitors, Point p);

// What a rectangle of the frozen picture saves. A rectangle on one monitor
// whose own frame the back end delivered is cut from that frame in the
// monitor's own device pixels (`frame`, `rect` in the frame's pixels).
// Otherwise it is cut from the picture as the user saw it (`frame` empty).
// `exact` is false where the picture's pixels are not the monitors' own and
// no frame makes up for it: a rectangle across monitors whose pictures have
// different densities (beyond the rounding of their edges to whole pixels).
struct RegionSource {
  std::optional<size_t> frame;
  Rect rect;
  bool exact = true;
};
RegionSource SourceOfRegion(const std::vector<MonitorInfo>& monitors,
                            const std::vector<MonitorFrame>& frames, Rect picture);

// The pixels a rectangle of the frozen picture saves (see SourceOfRegion);
// empty when it has no area or cannot be cut exactly.
Bitmap CutRegion(const Bitmap& picture, const std::vector<MonitorInfo>& monitors,
                 const std::vector<MonitorFrame>& frames, Rect r);

}  // namespace quillon
