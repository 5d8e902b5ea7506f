// SPDX-License-Identifier: MIT
#include "capture/screen_scales.h"

#include <cmath>
#include <limits>

namespace quillon {

namespace {

double Ratio(const ScreenScale& s) { return s.ratio > 0 ? s.ratio : 1; }

// How far a point is outside a rectangle given by its corners, squared.
double DistanceSquared(double x, double y, double left, double top, double right,
                       double bottom) {
  const double dx = x < left ? left - x : x >= right ? x - right : 0;
  const double dy = y < top ? top - y : y >= bottom ? y - bottom : 0;
  return dx * dx + dy * dy;
}

// The screen whose rectangle (logical when `logical`, else device) holds the
// point, else the nearest; null without screens.
const ScreenScale* ScreenOf(const std::vector<ScreenScale>& screens, double x, double y,
                            bool logical) {
  const ScreenScale* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const ScreenScale& s : screens) {
    const double scale = logical ? Ratio(s) : 1;
    const double d =
        DistanceSquared(x, y, s.device.left, s.device.top, s.device.left + s.device.Width() / scale,
                        s.device.top + s.device.Height() / scale);
    if (d < bestDistance) {
      best = &s;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

Point DeviceFromLogical(const std::vector<ScreenScale>& screens, LogicalPoint p) {
  const ScreenScale* s = ScreenOf(screens, p.x, p.y, true);
  double x = p.x;
  double y = p.y;
  if (s) {
    x = s->device.left + (p.x - s->device.left) * Ratio(*s);
    y = s->device.top + (p.y - s->device.top) * Ratio(*s);
  }
  // A logical position computed from a device one lands a hair below it.
  return Point{static_cast<int>(std::floor(x + 1e-6)), static_cast<int>(std::floor(y + 1e-6))};
}

LogicalPoint LogicalFromDevice(const std::vector<ScreenScale>& screens, Point p) {
  const ScreenScale* s = ScreenOf(screens, p.x, p.y, false);
  if (!s) return LogicalPoint{static_cast<double>(p.x), static_cast<double>(p.y)};
  return LogicalPoint{s->device.left + (p.x - s->device.left) / Ratio(*s),
                      s->device.top + (p.y - s->device.top) / Ratio(*s)};
}

double RatioAt(const std::vector<ScreenScale>& screens, Point p) {
  const ScreenScale* s = ScreenOf(screens, p.x, p.y, false);
  return s ? Ratio(*s) : 1;
}

}  // namespace quillon
