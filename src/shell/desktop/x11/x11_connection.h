// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quillon {

// Frees what xcb hands out with malloc.
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// The reply to a request, or null. An error (a window gone meanwhile) is
// dropped here instead of reaching the toolkit as an event.
template <typename T, typename Cookie>
XcbReply<T> ReplyOrNull(T* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                        xcb_connection_t* c, Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  XcbReply<T> reply(fetch(c, cookie, &error));
  std::free(error);
  return reply;
}

// A connection to an X server and its default screen: either opened here
// (and closed with the object) or borrowed from the toolkit.
class X11Connection {
 public:
  // Opens $DISPLAY, or the display named; check ok() and error().
  X11Connection() : X11Connection(std::string()) {}
  explicit X11Connection(const std::string& display);
  // Borrows an open connection; its first screen is used.
  explicit X11Connection(xcb_connection_t* borrowed);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  bool ok() const { return m_screen != nullptr; }
  const std::string& error() const { return m_error; }
  xcb_connection_t* get() const { return m_connection; }
  xcb_screen_t* screen() const { return m_screen; }
  xcb_window_t root() const { return m_screen ? m_screen->root : 0; }

  // The toolkit's connection when it runs on X, otherwise null.
  static xcb_connection_t* ToolkitConnection();

 private:
  xcb_connection_t* m_connection = nullptr;
  xcb_screen_t* m_screen = nullptr;
  bool m_owned = false;
  std::string m_error;
};

}  // namespace quillon
