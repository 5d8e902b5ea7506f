// SPDX-License-Identifier: MIT
#include "capture/frozen_window_tree.h"

#include <utility>

namespace quillon {

// Copies a live window tree into maps, so later queries never go back to the live one. Freeze
// walks down from the top-level windows, filling m_children with the lists of children and
// m_parents with one link per window id. ChildWindows then looks a list up in the first map, while
// TopLevelOf climbs the links of the second until it meets parent 0, the mark of a top-level
// window.
CFrozenWindowTree CFrozenWindowTree::Freeze(WindowTree& live) {
  CFrozenWindowTree tree;
  tree.m_topLevels = live.TopLevelWindows();
  if (tree.m_topLevels.size() > kMaxWindows) tree.m_topLevels.resize(kMaxWindows);
  tree.m_size = tree.m_topLevels.size();
  std::vector<uint64_t> level;
  for (const WindowNode& w : tree.m_topLevels) {
    // emplace never overwrites, so a repeated id keeps its first parent and is not queued a second
    // time.
    if (w.id == 0 || !tree.m_parents.emplace(w.id, 0).second) continue;
    if (w.visible) level.push_back(w.id);
  }
  // Level by level, so a tree that asks for many windows at once needs one
  // question per level.
  for (int depth = 0; depth < kMaxDepth && !level.empty(); ++depth) {
    // Answers are matched to `level` by index. The loop stops at the shorter of the two, so a
    // short answer leaves the remaining windows without children.
    std::vector<std::vector<WindowNode>> children = live.ChildWindowsOf(level);
    std::vector<uint64_t> next;
    for (size_t i = 0; i < level.size() && i < children.size(); ++i) {
      std::vector<WindowNode> kept;
      for (WindowNode& child : children[i]) {
        if (tree.m_size >= kMaxWindows) break;
        // A window already read (a cycle a broken server reports) adds nothing.
        if (child.id == 0 || !tree.m_parents.emplace(child.id, level[i]).second) continue;
        ++tree.m_size;
        if (child.visible) next.push_back(child.id);
        kept.push_back(std::move(child));
      }
      if (!kept.empty()) tree.m_children.emplace(level[i], std::move(kept));
    }
    level = std::move(next);
  }
  return tree;
}

std::vector<WindowNode> CFrozenWindowTree::ChildWindows(uint64_t id) {
  auto it = m_children.find(id);
  return it == m_children.end() ? std::vector<WindowNode>{} : it->second;
}

uint64_t CFrozenWindowTree::TopLevelOf(uint64_t window) {
  // The links cannot be longer than the number of windows held, so this bound ends the climb
  // whatever the map contains.
  for (size_t steps = 0; steps <= m_size; ++steps) {
    auto it = m_parents.find(window);
    if (it == m_parents.end()) return 0;
    if (it->second == 0) return window;
    window = it->second;
  }
  return 0;
}

}  // namespace quillon
