// SPDX-License-Identifier: MIT
#include "shell/desktop/x11/x11_connection.h"

#include <QGuiApplication>

namespace quillon {

// Opens an X display or wraps a connection the toolkit already has, and finds the screen that ok()
// and root() then rely on. A failure leaves m_screen null and a reason in m_error, so test ok()
// before sending requests.
X11Connection::X11Connection(const std::string& display) : m_owned(true) {
  int screenNumber = 0;
  m_connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
  if (xcb_connection_has_error(m_connection)) {
    m_error = "cannot open the X display";
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
  for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
    if (i == screenNumber) m_screen = it.data;
  if (!m_screen) m_error = "the X display has no such screen";
}

X11Connection::X11Connection(xcb_connection_t* borrowed) : m_connection(borrowed) {
  if (!borrowed || xcb_connection_has_error(borrowed)) {
    m_error = "no X connection";
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(borrowed));
  if (it.rem > 0) m_screen = it.data;
}

X11Connection::~X11Connection() {
  // A connection that failed to open is still closed here, since xcb_connect returns an object
  // even on error; a borrowed one stays with its owner.
  if (m_owned && m_connection) xcb_disconnect(m_connection);
}

xcb_connection_t* X11Connection::ToolkitConnection() {
  if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace quillon
