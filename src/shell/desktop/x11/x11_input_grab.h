// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

namespace quillon {

// An active grab of the keyboard and the pointer for one window: every key
// and every click goes to that window, on whichever monitor the pointer is and
// whatever window had the focus. Held until released or destroyed, so every
// way out of the window lets go of the input.
class X11InputGrab {
 public:
  X11InputGrab(xcb_connection_t* connection, xcb_window_t window);
  ~X11InputGrab();
  X11InputGrab(const X11InputGrab&) = delete;
  X11InputGrab& operator=(const X11InputGrab&) = delete;

  // Takes what is not yet held; false while another program still holds the
  // keyboard or the pointer (an open menu): try again a moment later.
  bool TryGrab();
  bool Held() const { return m_keyboard && m_pointer; }
  // Lets go; once this returns the server has let go too.
  void Release();

 private:
  xcb_connection_t* m_connection;
  xcb_window_t m_window;
  bool m_keyboard = false;
  bool m_pointer = false;
};

}  // namespace quillon
