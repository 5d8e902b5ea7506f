// SPDX-License-Identifier: MIT
#include "shell/desktop/x11/x11_window_tree.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <string>

#include "shell/desktop/x11/x11_connection.h"

namespace quillon {

namespace {

// Reads the X window tree over xcb and turns it into rectangles, process ids, titles and
// parent-child lists. A listing finds the root's children, looks below the visible ones for the
// window carrying WM_STATE, and remembers each pair in m_clients. Child and title lookups then go
// through Inside, which uses that map first and walks the live tree for ids it does not hold. The
// batch helpers send all requests of a step before reading any reply and return one slot per
// input, in input order, so callers match results by position.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // The second argument asks only for an atom that already exists. A name the server has never
  // seen comes back as XCB_ATOM_NONE, and then no window can carry that property.
  XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// How deep a window manager nests the program window inside its frame.
constexpr int kFrameDepth = 3;

// A title longer than this many 32-bit words (4 KiB) is cut; the history keeps
// less anyway.
constexpr uint32_t kMaxTitleWords = 1024;

}  // namespace

X11WindowTree::X11WindowTree(X11Connection& connection) : m_connection(connection) {
  if (!m_connection.ok()) return;
  m_wmState = Atom(m_connection.get(), "WM_STATE");
  m_wmPid = Atom(m_connection.get(), "_NET_WM_PID");
}

// A window that gives no reply, such as one destroyed in the meantime, gets an empty list, so one
// failure does not shift or spoil the others.
std::vector<std::vector<xcb_window_t>> X11WindowTree::ChildrenOf(
    const std::vector<xcb_window_t>& windows) {
  xcb_connection_t* c = m_connection.get();
  std::vector<xcb_query_tree_cookie_t> cookies;
  cookies.reserve(windows.size());
  // The blank cookie only holds the place of XCB_WINDOW_NONE so that cookies[i] still belongs to
  // windows[i]; the reply loop skips that index.
  for (xcb_window_t w : windows)
    cookies.push_back(w == XCB_WINDOW_NONE ? xcb_query_tree_cookie_t{} : xcb_query_tree(c, w));
  std::vector<std::vector<xcb_window_t>> result(windows.size());
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] == XCB_WINDOW_NONE) continue;
    XcbReply<xcb_query_tree_reply_t> tree = ReplyOrNull(xcb_query_tree_reply, c, cookies[i]);
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    // The server lists them bottom to top.
    for (int k = n - 1; k >= 0; --k) result[i].push_back(children[k]);
  }
  return result;
}

// Gives one node per window even when the window has vanished. If any of its three replies is
// missing, only the id is filled in and the other fields keep their defaults.
std::vector<WindowNode> X11WindowTree::Describe(const std::vector<xcb_window_t>& windows) {
  xcb_connection_t* c = m_connection.get();
  const xcb_window_t root = m_connection.root();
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
    auto attributes = ReplyOrNull(xcb_get_window_attributes_reply, c, pending[i].attributes);
    auto geometry = ReplyOrNull(xcb_get_geometry_reply, c, pending[i].geometry);
    // Geometry's own x and y are relative to the parent, so the position comes from translating
    // the window's (0, 0) to the root.
    auto origin = ReplyOrNull(xcb_translate_coordinates_reply, c, pending[i].origin);
    WindowNode node;
    node.id = windows[i];
    if (attributes && geometry && origin) {
      // With a border of 2, origin (100, 50) and size 300 x 200, the rectangle becomes 98, 48,
      // 402, 252.
      const int border = geometry->border_width;
      // The origin is inside the border; the rectangle includes it.
      node.rect =
          Rect{origin->dst_x - border, origin->dst_y - border,
               origin->dst_x + geometry->width + border, origin->dst_y + geometry->height + border};
      // Viewable means that the window and all its ancestors are mapped. Input-only windows can be
      // viewable too but have nothing to show, so they are left out.
      node.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                     attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
    }
    nodes.push_back(node);
  }
  return nodes;
}

// Searches breadth first, starting with the frame itself, so a window that carries WM_STATE
// directly is its own client. Within a level windows are checked topmost first, and the first
// match settles the frame.
std::vector<xcb_window_t> X11WindowTree::ClientsOf(const std::vector<xcb_window_t>& frames) {
  xcb_connection_t* c = m_connection.get();
  std::vector<xcb_window_t> clients(frames.size(), XCB_WINDOW_NONE);
  if (m_wmState == XCB_ATOM_NONE) return clients;
  // Level by level below the frames: (which frame, window) still to look at.
  std::vector<std::pair<size_t, xcb_window_t>> level;
  for (size_t i = 0; i < frames.size(); ++i) level.emplace_back(i, frames[i]);
  for (int depth = 0; depth <= kFrameDepth && !level.empty(); ++depth) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(level.size());
    // A length of 0 fetches no data. The reply's type alone tells whether the property is there.
    for (const auto& [frame, w] : level)
      cookies.push_back(xcb_get_property(c, 0, w, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
    std::vector<xcb_window_t> deeper;
    std::vector<size_t> deeperFrame;
    for (size_t k = 0; k < level.size(); ++k) {
      // The reply is read even for a frame already settled; skipping first would leave it waiting
      // in the connection's queue.
      auto reply = ReplyOrNull(xcb_get_property_reply, c, cookies[k]);
      const auto [frame, w] = level[k];
      if (clients[frame] != XCB_WINDOW_NONE) continue;
      if (reply && reply->type != XCB_ATOM_NONE) {
        clients[frame] = w;
      } else {
        deeper.push_back(w);
        deeperFrame.push_back(frame);
      }
    }
    level.clear();
    // Depths 0 to 3 have now been checked, and children fetched here would never be looked at.
    if (depth == kFrameDepth) break;
    const std::vector<std::vector<xcb_window_t>> children = ChildrenOf(deeper);
    // Each child inherits the frame index of its parent, which keeps several frames apart in one
    // shared level.
    for (size_t k = 0; k < deeper.size(); ++k)
      for (xcb_window_t child : children[k]) level.emplace_back(deeperFrame[k], child);
  }
  return clients;
}

// A pid of 0 means that the window has no usable _NET_WM_PID.
std::vector<uint32_t> X11WindowTree::ProcessesOf(const std::vector<xcb_window_t>& windows) {
  xcb_connection_t* c = m_connection.get();
  std::vector<uint32_t> pids(windows.size(), 0);
  if (m_wmPid == XCB_ATOM_NONE) return pids;
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (xcb_window_t w : windows)
    cookies.push_back(xcb_get_property(c, 0, w, m_wmPid, XCB_ATOM_CARDINAL, 0, 1));
  for (size_t i = 0; i < windows.size(); ++i) {
    auto reply = ReplyOrNull(xcb_get_property_reply, c, cookies[i]);
    // A property of another type arrives with no value bytes, so the length must be checked before
    // four bytes are copied.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
      std::memcpy(&pids[i], xcb_get_property_value(reply.get()), 4);
  }
  return pids;
}

// Hidden windows stay in the result, in stacking order, but without client rectangle or pid. The
// map is emptied before the connection check, so a failed listing leaves no old pairs for Inside
// to use.
std::vector<WindowNode> X11WindowTree::TopLevelWindows() {
  m_clients.clear();
  if (!m_connection.ok()) return {};
  // One window in means one list out, so front() is valid even when the query fails.
  const std::vector<xcb_window_t> frames = ChildrenOf({m_connection.root()}).front();
  std::vector<WindowNode> nodes = Describe(frames);
  // Only shown windows can be picked; only theirs are looked into.
  std::vector<xcb_window_t> shown;
  // Leads from a position in `shown` back to one in `nodes`: if nodes 0 and 2 are visible, the
  // second shown window writes to nodes[2].
  std::vector<size_t> where;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].visible) continue;
    shown.push_back(frames[i]);
    where.push_back(i);
  }
  std::vector<xcb_window_t> clients = ClientsOf(shown);
  for (size_t k = 0; k < shown.size(); ++k)
    if (clients[k] == XCB_WINDOW_NONE) clients[k] = shown[k];  // no window manager
  const std::vector<WindowNode> described = Describe(clients);
  const std::vector<uint32_t> pids = ProcessesOf(clients);
  for (size_t k = 0; k < shown.size(); ++k) {
    WindowNode& node = nodes[where[k]];
    node.client = described[k].rect;
    node.pid = pids[k];
    m_clients[shown[k]] = clients[k];
  }
  return nodes;
}

xcb_window_t X11WindowTree::Inside(uint64_t id) {
  const auto window = static_cast<xcb_window_t>(id);
  auto known = m_clients.find(window);
  if (known != m_clients.end()) return known->second;
  // Only a direct child of the root can be a frame. A deeper window, or one whose chain can't be
  // followed, is used as it is.
  if (TopLevelOf(window) != window) return window;
  // A window manager's frame: look inside the program window it holds.
  const xcb_window_t client = ClientsOf({window}).front();
  return client != XCB_WINDOW_NONE ? client : window;
}

std::vector<WindowNode> X11WindowTree::ChildWindows(uint64_t id) {
  return ChildWindowsOf({id}).front();
}

std::vector<std::vector<WindowNode>> X11WindowTree::ChildWindowsOf(
    const std::vector<uint64_t>& ids) {
  std::vector<std::vector<WindowNode>> result(ids.size());
  if (!m_connection.ok()) return result;
  std::vector<xcb_window_t> inside;
  inside.reserve(ids.size());
  // An id of 0 keeps its slot as XCB_WINDOW_NONE and ends up with an empty list.
  for (uint64_t id : ids) inside.push_back(id == 0 ? xcb_window_t{XCB_WINDOW_NONE} : Inside(id));
  const std::vector<std::vector<xcb_window_t>> children = ChildrenOf(inside);
  // Every child of the level described in one go.
  std::vector<xcb_window_t> all;
  for (const auto& list : children) all.insert(all.end(), list.begin(), list.end());
  std::vector<WindowNode> nodes = Describe(all);
  // Walks the flat list in the order it was joined. With 2, 0 and 3 children, the first id takes
  // nodes 0 and 1, the second none, the third nodes 2 to 4.
  size_t next = 0;
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t k = 0; k < children[i].size(); ++k) result[i].push_back(nodes[next++]);
  return result;
}

std::string X11WindowTree::TitleOf(uint64_t id) {
  if (!m_connection.ok() || id == 0) return {};
  xcb_connection_t* c = m_connection.get();
  const xcb_window_t window = Inside(id);
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  // The two properties asked for together.
  const xcb_get_property_cookie_t wide =
      xcb_get_property(c, 0, window, Atom(c, "_NET_WM_NAME"), utf8, 0, kMaxTitleWords);
  const xcb_get_property_cookie_t plain =
      xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTitleWords);
  // Property text has no terminating zero, so the string is built from its length. A missing
  // property has format 0 and gives an empty string.
  auto text = [](const XcbReply<xcb_get_property_reply_t>& reply) {
    if (!reply || reply->format != 8) return std::string();
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  };
  const XcbReply<xcb_get_property_reply_t> wideReply = ReplyOrNull(xcb_get_property_reply, c, wide);
  const XcbReply<xcb_get_property_reply_t> plainReply =
      ReplyOrNull(xcb_get_property_reply, c, plain);
  if (std::string title = text(wideReply); !title.empty()) return title;
  const std::string title = text(plainReply);
  if (!plainReply || title.empty()) return {};
  if (plainReply->type == utf8) return title;
  // Latin-1 bytes from 0x80 up are not valid UTF-8 by themselves: 0xE9 must become 0xC3 0xA9.
  if (plainReply->type == XCB_ATOM_STRING)
    return QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size()))
        .toUtf8()
        .toStdString();
  // Compound text is ASCII until it switches character sets.
  const bool ascii = std::all_of(title.begin(), title.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  // An escape byte announces a switch of character set. Such a title is dropped rather than
  // returned garbled.
  return ascii && title.find('\x1b') == std::string::npos ? title : std::string();
}

// Climbs parent by parent, with one round trip per step because each request needs the previous
// answer. Returns 0 when a window is gone, when the id is the root itself, or when 64 steps do not
// reach the root.
uint64_t X11WindowTree::TopLevelOf(uint64_t id) {
  if (!m_connection.ok()) return 0;
  xcb_connection_t* c = m_connection.get();
  auto window = static_cast<xcb_window_t>(id);
  for (int depth = 0; depth < 64; ++depth) {
    auto tree = ReplyOrNull(xcb_query_tree_reply, c, xcb_query_tree(c, window));
    if (!tree) return 0;
    if (tree->parent == m_connection.root()) return window;
    if (tree->parent == XCB_WINDOW_NONE) return 0;
    window = tree->parent;
  }
  return 0;
}

}  // namespace quillon
