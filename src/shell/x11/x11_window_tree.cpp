// SPDX-License-Identifier: MIT
#include "shell/x11/x11_window_tree.h"

#include <cstring>

#include "shell/x11/x11_connection.h"

namespace quillon {

// Answers window queries by asking the X server anew on each call; only the WM_STATE atom is kept.
// Children lists ids, Describe turns them into nodes, and ClientOf searches down from a frame for
// the program window. The atom is looked up once here without creating it. If the lookup gives
// none, HasWmState is false for every window and ChildWindows lists the direct children of the
// window it was given.
X11WindowTree::X11WindowTree(X11Connection& connection) : m_connection(connection) {
  if (!m_connection.ok()) return;
  xcb_connection_t* c = m_connection.get();
  static constexpr char kName[] = "WM_STATE";
  XcbReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr));
  if (atom) m_wmState = atom->atom;
}

// An empty result means either no children or a failed query, for example because the window has
// just closed. Server order a, b, c comes back as c, b, a.
std::vector<xcb_window_t> X11WindowTree::Children(xcb_window_t window) {
  std::vector<xcb_window_t> result;
  xcb_connection_t* c = m_connection.get();
  XcbReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return result;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int n = xcb_query_tree_children_length(tree.get());
  // The server lists them bottom to top.
  for (int i = n - 1; i >= 0; --i) result.push_back(children[i]);
  return result;
}

std::vector<WindowNode> X11WindowTree::Describe(const std::vector<xcb_window_t>& windows) {
  xcb_connection_t* c = m_connection.get();
  const xcb_window_t root = m_connection.root();
  // The three unanswered requests for one window; pending[i] belongs to windows[i].
  struct Pending {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
  };
  // Ask for everything first and collect the answers after: one round trip.
  std::vector<Pending> pending;
  pending.reserve(windows.size());
  for (xcb_window_t w : windows)
    pending.push_back({xcb_get_window_attributes(c, w), xcb_get_geometry(c, w),
                       xcb_translate_coordinates(c, w, root, 0, 0)});
  std::vector<WindowNode> nodes;
  nodes.reserve(windows.size());
  for (size_t i = 0; i < windows.size(); ++i) {
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, pending[i].attributes, nullptr));
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, pending[i].geometry, nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, pending[i].origin, nullptr));
    WindowNode node;
    node.id = windows[i];
    // A window can vanish between being listed and being asked about. Its node then keeps the id
    // and default values for the rest, so the result still matches the input in length and order.
    if (attributes && geometry && origin) {
      // With a border of 2, an origin of 10,30 and a size of 100 by 50, the rectangle runs from
      // 8,28 to 112,82.
      const int border = geometry->border_width;
      // The origin is inside the border; the rectangle includes it.
      node.rect =
          Rect{origin->dst_x - border, origin->dst_y - border,
               origin->dst_x + geometry->width + border, origin->dst_y + geometry->height + border};
      // An input-only window can be mapped but never shows anything, so it does not count as
      // visible.
      node.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                     attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
    }
    nodes.push_back(node);
  }
  return nodes;
}

// Asks for zero bytes of the value, since the reply's type alone tells whether the property
// exists: it is none when the window lacks it.
bool X11WindowTree::HasWmState(xcb_window_t window) {
  if (m_wmState == XCB_ATOM_NONE) return false;
  xcb_connection_t* c = m_connection.get();
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
  return reply && reply->type != XCB_ATOM_NONE;
}

// Searches depth first, topmost child first, and returns the first window with WM_STATE. A depth
// of 0 tests only the given window; 3 also reaches three levels below it.
xcb_window_t X11WindowTree::ClientOf(xcb_window_t frame, int depth) {
  if (HasWmState(frame)) return frame;
  if (depth == 0) return XCB_WINDOW_NONE;
  for (xcb_window_t child : Children(frame))
    if (xcb_window_t client = ClientOf(child, depth - 1)) return client;
  return XCB_WINDOW_NONE;
}

std::vector<WindowNode> X11WindowTree::TopLevelWindows() {
  if (!m_connection.ok()) return {};
  return Describe(Children(m_connection.root()));
}

std::vector<WindowNode> X11WindowTree::ChildWindows(uint64_t id) {
  if (!m_connection.ok() || id == 0) return {};
  const auto window = static_cast<xcb_window_t>(id);
  xcb_window_t inside = window;
  // Only a direct child of the root can be a frame; a deeper window is listed as it is. If the
  // top-level window has WM_STATE itself, ClientOf returns that same window.
  if (TopLevelOf(window) == window) {
    // A window manager's frame: look inside the program window it holds.
    if (xcb_window_t client = ClientOf(window, 3)) inside = client;
  }
  return Describe(Children(inside));
}

// Climbs from parent to parent until the root is the parent. Returns 0 for the root itself, which
// has no parent, and when a query fails.
uint64_t X11WindowTree::TopLevelOf(uint64_t id) {
  if (!m_connection.ok()) return 0;
  xcb_connection_t* c = m_connection.get();
  auto window = static_cast<xcb_window_t>(id);
  // Each step waits for one server reply; the limit bounds the climb at 64 of them.
  for (int depth = 0; depth < 64; ++depth) {
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return 0;
    if (tree->parent == m_connection.root()) return window;
    if (tree->parent == XCB_WINDOW_NONE) return 0;
    window = tree->parent;
  }
  return 0;
}

}  // namespace quillon
