// SPDX-License-Identifier: MIT
#include "capture/monitor_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "capture/selection_geometry.h"

namespace quillon {

namespace {

// How far p is from r, squared; 0 inside.
int64_t DistanceSquared(Rect r, Point p) {
  // right is exclusive, so the last column inside is right - 1: for columns 0 to 99, x = 100 is 1
  // away, not 0. The 64-bit type keeps the squares from overflowing an int.
  const int64_t dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
  const int64_t dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<MonitorInfo> ChooseMonitors(std::vector<MonitorInfo> randr,
                                        std::vector<MonitorInfo> xinerama, Rect desktop) {
  // Xinerama must be strictly longer to win; at equal length the RandR list is taken.
  std::vector<MonitorInfo> chosen = xinerama.size() > randr.size() ? std::move(xinerama)
                                                                   : std::move(randr);
  std::vector<MonitorInfo> kept;
  for (MonitorInfo& m : chosen) {
    m.rect = IntersectRect(m.rect, desktop);
    if (!m.rect.IsEmpty()) kept.push_back(std::move(m));
  }
  if (kept.empty() && !desktop.IsEmpty()) kept.push_back(MonitorInfo{"screen", desktop, true, {}, 1});
  return kept;
}

const MonitorInfo* MonitorAt(const std::vector<MonitorInfo>& monitors, Point p) {
  const MonitorInfo* best = nullptr;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (const MonitorInfo& m : monitors) {
    const int64_t d = DistanceSquared(m.rect, p);
    // Strictly less, so of monitors at equal distance, such as two showing the same area, the
    // first in the list wins.
    if (d < bestDistance) {
      best = &m;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace quillon
