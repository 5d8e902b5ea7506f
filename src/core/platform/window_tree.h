// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace quillon {

// One window as the picker sees it: its rectangle in screen pixels (border
// included, right and bottom exclusive) and whether it is shown.
struct WindowNode {
  uint64_t id = 0;  // 0 is no window
  Rect rect;
  bool visible = false;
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
  // The top-level window that holds a window (itself, or the frame around it).
  virtual uint64_t TopLevelOf(uint64_t window) { return window; }
};

}  // namespace quillon
