// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <unordered_map>

#include "platform/window_tree.h"

namespace quillon {

class X11Connection;

// The live X window tree. Under a window manager the root's children are
// frames: a frame counts as the window (its rectangle includes the title bar)
// and its children are those of the program window inside it (the one with
// WM_STATE), so the frame's own decorations are never picked. Top-level
// windows carry their program window's rectangle and _NET_WM_PID. Windows of
// one level are asked for together, a few round trips for the whole level.
class X11WindowTree : public WindowTree {
 public:
  explicit X11WindowTree(X11Connection& connection);

  std::vector<WindowNode> TopLevelWindows() override;
  std::vector<WindowNode> ChildWindows(uint64_t id) override;
  std::vector<std::vector<WindowNode>> ChildWindowsOf(const std::vector<uint64_t>& ids) override;

  // The root's child that holds a window (the window itself, or its frame).
  uint64_t TopLevelOf(uint64_t window) override;
  // _NET_WM_NAME, else WM_NAME (Latin-1, or ASCII compound text) of the
  // program window.
  std::string TitleOf(uint64_t window) override;

 private:
  // The children of each window, topmost first.
  std::vector<std::vector<xcb_window_t>> ChildrenOf(const std::vector<xcb_window_t>& windows);
  std::vector<WindowNode> Describe(const std::vector<xcb_window_t>& windows);
  // The program window (with WM_STATE) inside each frame, or none.
  std::vector<xcb_window_t> ClientsOf(const std::vector<xcb_window_t>& frames);
  std::vector<uint32_t> ProcessesOf(const std::vector<xcb_window_t>& windows);
  // The window whose children count as a window's children.
  xcb_window_t Inside(uint64_t id);

  X11Connection& m_connection;
  xcb_atom_t m_wmState = XCB_ATOM_NONE;
  xcb_atom_t m_wmPid = XCB_ATOM_NONE;
  // The program window of each top-level window last listed.
  std::unordered_map<xcb_window_t, xcb_window_t> m_clients;
};

}  // namespace quillon
