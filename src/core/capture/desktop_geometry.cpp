// SPDX-License-Identifier: MIT
#include "capture/desktop_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "capture/selection_geometry.h"

namespace quillon {

namespace {

int Rounded(double v) { return static_cast<int>(std::lround(v)); }

// The monitor's size in its own device pixels.
int NativeWidth(const LogicalMonitor& m) { return Rounded(m.logical.Width() * m.scale); }
int NativeHeight(const LogicalMonitor& m) { return Rounded(m.logical.Height() * m.scale); }

MonitorInfo Placed(const LogicalMonitor& m, Rect rect) {
  return MonitorInfo{m.name, rect, m.primary, m.logical, m.scale > 0 ? m.scale : 1};
}

Rect Bounds(const std::vector<LogicalMonitor>& monitors) {
  Rect all;
  for (const LogicalMonitor& m : monitors) all = UnionRect(all, m.logical);
  return all;
}

// How far a position is outside a rectangle, squared; 0 inside.
double DistanceSquared(Rect r, double x, double y) {
  const double dx = x < r.left ? r.left - x : x >= r.right ? x - r.right : 0;
  const double dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom : 0;
  return dx * dx + dy * dy;
}

// The monitor whose rectangle (logical or in the picture) holds the position,
// else the nearest; null without monitors.
template <typename RectOf>
const MonitorInfo* Holding(const std::vector<MonitorInfo>& monitors, double x, double y,
                           RectOf rectOf) {
  const MonitorInfo* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const MonitorInfo& m : monitors) {
    const double d = DistanceSquared(rectOf(m), x, y);
    if (d < bestDistance) {
      best = &m;
      bestDistance = d;
    }
  }
  return best;
}

bool HasLogical(const MonitorInfo& m) { return !m.logical.IsEmpty(); }

// Whether the picture draws both monitors at one density. Each monitor's
// edges were rounded to whole pixels, so its density is off that one by less
// than a pixel over its width; monitors drawn each at its own scale differ by
// far more.
bool OneDensity(const MonitorInfo& a, const MonitorInfo& b) {
  if (!HasLogical(a) || !HasLogical(b)) return PictureDensity(a) == PictureDensity(b);
  return std::abs(PictureDensity(a) - PictureDensity(b)) <
         1.0 / a.logical.Width() + 1.0 / b.logical.Width();
}

}  // namespace

int PixelAt(double units, double density) {
  return static_cast<int>(std::floor(units * density + 1e-6));
}

std::optional<std::vector<MonitorInfo>> PlaceMonitors(const std::vector<LogicalMonitor>& monitors,
                                                      int pictureWidth, int pictureHeight) {
  const Rect bounds = Bounds(monitors);
  if (monitors.empty() || bounds.IsEmpty() || pictureWidth <= 0 || pictureHeight <= 0)
    return std::nullopt;
  // One density everywhere: the picture is the bounding rectangle, enlarged.
  const double density = static_cast<double>(pictureWidth) / bounds.Width();
  if (Rounded(bounds.Height() * density) == pictureHeight) {
    std::vector<MonitorInfo> placed;
    for (const LogicalMonitor& m : monitors) {
      const Rect& l = m.logical;
      placed.push_back(Placed(
          m, Rect{PixelAt(l.left - bounds.left, density), PixelAt(l.top - bounds.top, density),
                  PixelAt(l.right - bounds.left, density), PixelAt(l.bottom - bounds.top, density)}));
    }
    return placed;
  }
  // Each at its own scale, side by side: one row of monitors that touch,
  // kept in the order they were given.
  std::vector<size_t> order(monitors.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&monitors](size_t a, size_t b) {
    return monitors[a].logical.left < monitors[b].logical.left;
  });
  int x = 0;
  int height = 0;
  std::vector<MonitorInfo> placed(monitors.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const LogicalMonitor& m = monitors[order[i]];
    if (m.logical.top != bounds.top) return std::nullopt;
    if (i > 0 && m.logical.left != monitors[order[i - 1]].logical.right) return std::nullopt;
    placed[order[i]] = Placed(m, Rect{x, 0, x + NativeWidth(m), NativeHeight(m)});
    x += NativeWidth(m);
    height = std::max(height, NativeHeight(m));
  }
  if (x != pictureWidth || height != pictureHeight) return std::nullopt;
  return placed;
}

double PictureDensity(const MonitorInfo& m) {
  if (!HasLogical(m)) return 1;
  return static_cast<double>(m.rect.Width()) / m.logical.Width();
}

Point PictureFromDesktop(const std::vector<MonitorInfo>& monitors, DesktopPoint p) {
  const MonitorInfo* m =
      Holding(monitors, p.x, p.y, [](const MonitorInfo& i) { return i.logical; });
  if (!m || !HasLogical(*m)) return Point{PixelAt(p.x, 1), PixelAt(p.y, 1)};
  const double density = PictureDensity(*m);
  return Point{m->rect.left + PixelAt(p.x - m->logical.left, density),
               m->rect.top + PixelAt(p.y - m->logical.top, density)};
}

DesktopPoint DesktopFromPicture(const std::vector<MonitorInfo>& monitors, Point p) {
  const MonitorInfo* m = Holding(monitors, p.x, p.y, [](const MonitorInfo& i) { return i.rect; });
  if (!m || !HasLogical(*m)) return DesktopPoint{static_cast<double>(p.x), static_cast<double>(p.y)};
  const double density = PictureDensity(*m);
  return DesktopPoint{m->logical.left + (p.x - m->rect.left) / density,
                      m->logical.top + (p.y - m->rect.top) / density};
}

RegionSource SourceOfRegion(const std::vector<MonitorInfo>& monitors,
                            const std::vector<MonitorFrame>& frames, Rect picture) {
  RegionSource source;
  source.rect = picture;
  std::vector<const MonitorInfo*> touched;
  for (const MonitorInfo& m : monitors)
    if (!IntersectRect(m.rect, picture).IsEmpty()) touched.push_back(&m);
  if (touched.size() > 1) {
    // Across monitors the picture is cut as it is: exact where it shows
    // them all at one density.
    for (const MonitorInfo* m : touched)
      if (!OneDensity(*m, *touched.front())) source.exact = false;
    return source;
  }
  if (touched.empty() || !HasLogical(*touched.front())) return source;
  const MonitorInfo& m = *touched.front();
  for (size_t i = 0; i < frames.size(); ++i) {
    const Bitmap& own = frames[i].pixels;
    // Even a frame the picture shows at its own size is cut from: where the
    // monitor's logical rectangle does not fall on whole picture pixels (a
    // fractional scale whose logical size the compositor rounded), the
    // picture's pixels are the frame resampled.
    if (frames[i].name != m.name || own.empty()) continue;
    // The monitor's own pixels under the rectangle: its edges in logical
    // units of the monitor, at the frame's density. Each axis on its own:
    // the rounded logical size makes the two densities differ.
    const Rect inside = IntersectRect(picture, m.rect);
    const double pictureX = static_cast<double>(m.rect.Width()) / m.logical.Width();
    const double pictureY = static_cast<double>(m.rect.Height()) / m.logical.Height();
    const double ownX = static_cast<double>(own.width) / m.logical.Width();
    const double ownY = static_cast<double>(own.height) / m.logical.Height();
    source.frame = i;
    source.rect = Rect{PixelAt((inside.left - m.rect.left) / pictureX, ownX),
                       PixelAt((inside.top - m.rect.top) / pictureY, ownY),
                       PixelAt((inside.right - m.rect.left) / pictureX, ownX),
                       PixelAt((inside.bottom - m.rect.top) / pictureY, ownY)};
    return source;
  }
  return source;
}

Bitmap CutRegion(const Bitmap& picture, const std::vector<MonitorInfo>& monitors,
                 const std::vector<MonitorFrame>& frames, Rect r) {
  const RegionSource source = SourceOfRegion(monitors, frames, r);
  if (!source.exact) return Bitmap{};
  if (source.frame) return CutOut(frames[*source.frame].pixels, source.rect);
  return CutOut(picture, source.rect);
}

}  // namespace quillon
