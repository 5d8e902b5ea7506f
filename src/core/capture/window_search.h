// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "capture/selection_geometry.h"
#include "platform/window_tree.h"

namespace quillon {

// True when p lies in r (left and top inclusive, right and bottom exclusive).
bool PointInRect(Rect r, Point p);

// The window the picker highlights at p: the topmost shown top-level window
// containing p, then, as long as one of its shown children contains p, that
// child, so the deepest control under the pointer wins. `skip` (the overlay)
// is passed over at every level. Nothing when no top-level window contains p.
std::optional<WindowNode> FindWindowAt(WindowTree& tree, Point p, uint64_t skip);

}  // namespace quillon
