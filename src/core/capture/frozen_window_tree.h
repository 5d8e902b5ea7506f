// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/window_tree.h"

namespace quillon {

// The desktop's windows as they were when the screen was frozen: read once,
// before the overlay is shown, so the picker only ever finds what is on the
// frozen picture, never a window mapped later (the overlay itself, or a frame
// a window manager puts round it).
class CFrozenWindowTree : public WindowTree {
 public:
  // A tree is read at most this deep and this large; a desktop never comes
  // near either, a misbehaving server would otherwise keep the overlay waiting.
  static constexpr int kMaxDepth = 32;
  static constexpr size_t kMaxWindows = 20000;

  CFrozenWindowTree() = default;
  // Reads every top-level window of `live` and, level by level, the children
  // of the shown ones.
  static CFrozenWindowTree Freeze(WindowTree& live);

  std::vector<WindowNode> TopLevelWindows() override { return m_topLevels; }
  std::vector<WindowNode> ChildWindows(uint64_t id) override;
  // The top-level window a frozen window belongs to; 0 for a window the tree
  // does not hold.
  uint64_t TopLevelOf(uint64_t window) override;

  size_t size() const { return m_size; }

 private:
  std::vector<WindowNode> m_topLevels;
  std::unordered_map<uint64_t, std::vector<WindowNode>> m_children;
  std::unordered_map<uint64_t, uint64_t> m_parents;
  size_t m_size = 0;
};

}  // namespace quillon
