// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "capture/frozen_window_tree.h"
#include "capture/window_search.h"
#include "platform/accessibility_tree.h"
#include "platform/rect.h"

namespace quillon {

// What the window picker highlights under the pointer on the frozen desktop:
// the deepest window of the frozen tree there, or, where the accessibility
// tree knows a control at that point inside the top-level window, that
// control (a child window inside the control is deeper still and wins).
//
// The accessibility tree is slow next to painting, so it is never asked here:
// a move leaves a query for the overlay to send on, and the overlay hands the
// answer back when it comes. Until then the window (or the control already
// highlighted there) stays highlighted. Controls without parts are remembered
// per top-level window, so moving about a known button asks nothing.
class CWindowPicker {
 public:
  struct Query {
    uint64_t serial = 0;
    WindowNode window;  // the top-level window under the pointer
    Point point;
  };

  // `askAccessibility`: whether there is an accessibility tree to ask.
  CWindowPicker(CFrozenWindowTree windows, bool askAccessibility);

  // Takes the pointer to p; true when the highlight changed. Over no window
  // nothing changes.
  bool MovePointer(Point p);
  // The query the last move left, once; nothing when that move needs none.
  std::optional<Query> TakeQuery();
  // The tree's answer to a query; true when the highlight changed. The answer
  // to a query the pointer has moved on from only adds to what is known.
  bool Answer(const Query& query, const std::optional<AccessibleControl>& control);

  // The highlighted rectangle; nothing before the pointer was over a window.
  const std::optional<Rect>& Highlight() const { return m_highlight; }
  // The top-level window under the pointer last; 0 before it was over one.
  uint64_t TopLevelWindow() const { return m_hit ? m_hit->topLevel.id : 0; }

 private:
  // The rectangle to show for a hit and what the tree says about its point.
  Rect Choose(const WindowHit& hit, const std::optional<AccessibleControl>& control) const;
  std::optional<AccessibleControl> KnownControl(uint64_t topLevel, Point p) const;
  bool Show(const std::optional<Rect>& rect);

  CFrozenWindowTree m_windows;
  bool m_bAskAccessibility;
  std::optional<WindowHit> m_hit;
  std::optional<Rect> m_highlight;
  bool m_bControlShown = false;  // the highlight came from the accessibility tree
  std::optional<Query> m_query;  // not yet sent
  uint64_t m_awaited = 0;        // the serial whose answer the pointer waits for
  uint64_t m_nextSerial = 1;
  std::unordered_map<uint64_t, std::vector<Rect>> m_leaves;  // per top-level window
};

}  // namespace quillon
