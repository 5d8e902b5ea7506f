// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rect.h"

namespace quillon {

// One window as the picker sees it: its rectangle in screen pixels (border
// included, right and bottom exclusive) and whether it is shown. A top-level
// window also tells where its program window lies (inside a window manager's
// frame; the whole rectangle without one) and which process shows it, so its
// controls can be looked up in the accessibility tree.
struct WindowNode {
  uint64_t id = 0;  // 0 is no window
  Rect rect;
  bool visible = false;
  Rect client{};     // empty when unknown
  uint32_t pid = 0;  // 0 when unknown
};

// The windows of the desktop in stacking order. A window manager's frame and
// the program window inside it count as one window: its rectangle is the
// frame's, its children are the program window's.
class WindowTree {
 public:
  virtual ~WindowTree() = default;
  // The top-level windows, topmost first.
  virtual std::vector<WindowNode> TopLevelWindows() = 0;
  // The children of a window, topmost first.
  virtual std::vector<WindowNode> ChildWindows(uint64_t id) = 0;
  // The children of several windows, in the order asked; a tree that can ask
  // for them all at once answers faster than window after window.
  virtual std::vector<std::vector<WindowNode>> ChildWindowsOf(const std::vector<uint64_t>& ids) {
    std::vector<std::vector<WindowNode>> children;
    children.reserve(ids.size());
    for (uint64_t id : ids) children.push_back(ChildWindows(id));
    return children;
  }
  // The top-level window that holds a window (itself, or the frame around it).
  virtual uint64_t TopLevelOf(uint64_t window) { return window; }
  // The title of a top-level window (its program window's) in UTF-8; empty
  // when it has none or the tree cannot say. Asked once, for the window a
  // capture took: listing the tree never reads titles.
  virtual std::string TitleOf(uint64_t) { return {}; }
};

}  // namespace quillon
