// SPDX-License-Identifier: MIT
#include "shell/desktop/x11/x11_input_grab.h"

#include "shell/desktop/x11/x11_connection.h"

namespace quillon {

X11InputGrab::X11InputGrab(xcb_connection_t* connection, xcb_window_t window)
    : m_connection(connection), m_window(window) {}

X11InputGrab::~X11InputGrab() { Release(); }

bool X11InputGrab::TryGrab() {
  if (!m_connection || m_window == XCB_WINDOW_NONE) return false;
  xcb_connection_t* c = m_connection;
  // Owner events: the window's own events arrive as usual (the toolkit
  // delivers them to the widget), everything else is reported to it.
  if (!m_keyboard) {
    auto reply = ReplyOrNull(xcb_grab_keyboard_reply, c,
                             xcb_grab_keyboard(c, 1, m_window, XCB_CURRENT_TIME,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    m_keyboard = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
  if (!m_pointer) {
    const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                            XCB_EVENT_MASK_LEAVE_WINDOW;
    auto reply = ReplyOrNull(xcb_grab_pointer_reply, c,
                             xcb_grab_pointer(c, 1, m_window, events, XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                                              XCB_CURRENT_TIME));
    m_pointer = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
  return Held();
}

void X11InputGrab::Release() {
  if (!m_connection || (!m_keyboard && !m_pointer)) return;
  if (m_keyboard) xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
  if (m_pointer) xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
  m_keyboard = m_pointer = false;
  // A round trip: when this returns, other programs can have the input.
  ReplyOrNull(xcb_get_input_focus_reply, m_connection, xcb_get_input_focus(m_connection));
}

}  // namespace quillon
