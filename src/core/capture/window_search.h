// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "platform/rect.h"
#include "platform/window_tree.h"

namespace quillon {

// What the picker finds at a point: the topmost shown top-level window that
// contains it and, inside that, the deepest shown window that does (the
// top-level itself where none of its children is under the point).
struct WindowHit {
  WindowNode topLevel;
  WindowNode window;
};

// The search at p: the topmost shown top-level window containing p, then, as
// long as one of its shown children contains p, that child. `skip` (the
// overlay) is passed over at every level. Nothing when no top-level window
// contains p.
std::optional<WindowHit> FindWindowHit(WindowTree& tree, Point p, uint64_t skip);
// The window of that search: the deepest control under the pointer.
std::optional<WindowNode> FindWindowAt(WindowTree& tree, Point p, uint64_t skip);

}  // namespace quillon
