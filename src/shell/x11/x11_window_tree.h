// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include "platform/window_tree.h"

namespace quillon {

class X11Connection;

// The live X window tree. Under a window manager the root's children are
// frames: a frame counts as the window (its rectangle includes the title bar)
// and its children are those of the program window inside it (the one with
// WM_STATE), so the frame's own decorations are never picked.
class X11WindowTree : public WindowTree {
 public:
  explicit X11WindowTree(X11Connection& connection);

  std::vector<WindowNode> TopLevelWindows() override;
  std::vector<WindowNode> ChildWindows(uint64_t id) override;

  // The root's child that holds a window (the window itself, or its frame).
  uint64_t TopLevelOf(uint64_t window) override;

 private:
  std::vector<xcb_window_t> Children(xcb_window_t window);  // topmost first
  std::vector<WindowNode> Describe(const std::vector<xcb_window_t>& windows);
  bool HasWmState(xcb_window_t window);
  xcb_window_t ClientOf(xcb_window_t frame, int depth);

  X11Connection& m_connection;
  xcb_atom_t m_wmState = XCB_ATOM_NONE;
};

}  // namespace quillon
