// SPDX-License-Identifier: MIT
#include "capture/window_search.h"

#include <vector>

namespace quillon {

bool PointInRect(Rect r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

namespace {

std::optional<WindowNode> FirstUnder(const std::vector<WindowNode>& windows, Point p,
                                     uint64_t skip) {
  for (const WindowNode& w : windows)
    if (w.id != 0 && w.id != skip && w.visible && PointInRect(w.rect, p)) return w;
  return std::nullopt;
}

}  // namespace

std::optional<WindowNode> FindWindowAt(WindowTree& tree, Point p, uint64_t skip) {
  std::optional<WindowNode> candidate = FirstUnder(tree.TopLevelWindows(), p, skip);
  if (!candidate) return std::nullopt;
  // A window tree is finite, but a misbehaving server could report a cycle.
  for (int depth = 0; depth < 256; ++depth) {
    std::optional<WindowNode> child = FirstUnder(tree.ChildWindows(candidate->id), p, skip);
    if (!child) break;
    candidate = child;
  }
  return candidate;
}

}  // namespace quillon
