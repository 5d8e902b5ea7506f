// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/rect.h"
#include "platform/window_tree.h"

namespace quillon {

// A control inside a program window as the desktop's accessibility tree
// reports it: its rectangle in screen pixels, and whether it has no parts of
// its own (then every point inside it finds it again).
struct AccessibleControl {
  Rect rect;
  bool leaf = false;
  bool operator==(const AccessibleControl&) const = default;
};

// The desktop's accessibility tree (AT-SPI2 on Linux desktops): it knows the
// buttons, fields and panels of programs whose controls are no windows of
// their own. Every question waits at most a short time-out, so a program that
// does not answer costs little once and nothing after.
class AccessibilityTree {
 public:
  virtual ~AccessibilityTree() = default;
  // The deepest shown control at p inside the top-level window `window` (as
  // the frozen window tree holds it, with its program window and process);
  // nothing when the tree has nothing deeper there than the window itself,
  // does not know the window, or does not answer in time.
  virtual std::optional<AccessibleControl> ControlAt(const WindowNode& window, Point p) = 0;
  // Forgets what was learned about the programs: the next overlay shows
  // another moment of the desktop.
  virtual void Reset() {}
};

}  // namespace quillon
