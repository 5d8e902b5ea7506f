// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <vector>

#include "platform/window_tree.h"

namespace quillon::test {

// A desktop of windows given as lists, topmost first, which counts how often
// it is asked for a whole level of children at once.
class FakeWindowTree : public WindowTree {
 public:
  std::vector<WindowNode> top;
  std::map<uint64_t, std::vector<WindowNode>> children;
  int batches = 0;

  std::vector<WindowNode> TopLevelWindows() override { return top; }
  std::vector<WindowNode> ChildWindows(uint64_t id) override {
    auto it = children.find(id);
    return it == children.end() ? std::vector<WindowNode>{} : it->second;
  }
  std::vector<std::vector<WindowNode>> ChildWindowsOf(const std::vector<uint64_t>& ids) override {
    ++batches;
    return WindowTree::ChildWindowsOf(ids);
  }
};

}  // namespace quillon::test
