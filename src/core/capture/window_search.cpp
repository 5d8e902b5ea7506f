// SPDX-License-Identifier: MIT
#include "capture/window_search.h"

#include <vector>

namespace quillon {

namespace {

// Finds the window at a point by walking down the tree one level at a time. FirstUnder takes the
// first match in list order, so the result relies on siblings being listed topmost first.
std::optional<WindowNode> FirstUnder(const std::vector<WindowNode>& windows, Point p,
                                     uint64_t skip) {
  for (const WindowNode& w : windows)
    if (w.id != 0 && w.id != skip && w.visible && w.rect.Contains(p)) return w;
  return std::nullopt;
}

}  // namespace

std::optional<WindowHit> FindWindowHit(WindowTree& tree, Point p, uint64_t skip) {
  std::optional<WindowNode> top = FirstUnder(tree.TopLevelWindows(), p, skip);
  if (!top) return std::nullopt;
  // Both start as the top-level window, so the hit is complete even without a child under p. After
  // 256 levels the deepest window reached is returned.
  WindowHit hit{*top, *top};
  // A window tree is finite, but a misbehaving server could report a cycle.
  for (int depth = 0; depth < 256; ++depth) {
    std::optional<WindowNode> child = FirstUnder(tree.ChildWindows(hit.window.id), p, skip);
    if (!child) break;
    hit.window = *child;
  }
  return hit;
}

std::optional<WindowNode> FindWindowAt(WindowTree& tree, Point p, uint64_t skip) {
  std::optional<WindowHit> hit = FindWindowHit(tree, p, skip);
  if (!hit) return std::nullopt;
  return hit->window;
}

}  // namespace quillon
