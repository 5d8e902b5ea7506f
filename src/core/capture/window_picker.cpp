// SPDX-License-Identifier: MIT
#include "capture/window_picker.h"

#include <algorithm>
#include <utility>

#include "capture/selection_geometry.h"

namespace quillon {

namespace {

// Keeps the highlighted rectangle in step with the pointer through a cycle of question and answer.
// MovePointer searches the frozen windows and shows a remembered control at once, or else leaves a
// numbered query; the caller collects it with TakeQuery and brings the reply to Answer. The serial
// in m_awaited ties both ends together, so a late reply cannot move the highlight. Show reports
// whether anything changed.
int64_t Area(Rect r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

bool Inside(Rect inner, Rect outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

CWindowPicker::CWindowPicker(CFrozenWindowTree windows, bool askAccessibility)
    : m_windows(std::move(windows)), m_bAskAccessibility(askAccessibility) {}

Rect CWindowPicker::Choose(const WindowHit& hit,
                           const std::optional<AccessibleControl>& control) const {
  if (!control) return hit.window.rect;
  // A control reaching past its window (scrolled half out of view) is shown
  // as far as the window shows it.
  const Rect r = IntersectRect(control->rect, hit.topLevel.rect);
  if (r.IsEmpty()) return hit.window.rect;
  // A child window wins only if it lies wholly inside the clipped control; one that sticks out
  // gives way to the control.
  const bool childInside = hit.window.id != hit.topLevel.id && Inside(hit.window.rect, r);
  return childInside ? hit.window.rect : r;
}

std::optional<AccessibleControl> CWindowPicker::KnownControl(uint64_t topLevel, Point p) const {
  auto it = m_leaves.find(topLevel);
  if (it == m_leaves.end()) return std::nullopt;
  std::optional<AccessibleControl> best;
  // Remembered rectangles may nest or overlap; the smallest one holding p wins, and the earlier
  // one on equal areas.
  for (const Rect& r : it->second)
    if (r.Contains(p) && (!best || Area(r) < Area(best->rect))) best = AccessibleControl{r, true};
  return best;
}

bool CWindowPicker::Show(const std::optional<Rect>& rect) {
  if (rect == m_highlight) return false;
  m_highlight = rect;
  return true;
}

bool CWindowPicker::MovePointer(Point p) {
  // Drops an unsent query and stops waiting for a sent one. Serials start at 1, so 0 matches no
  // query made here.
  m_query.reset();
  m_awaited = 0;
  std::optional<WindowHit> hit = FindWindowHit(m_windows, p, 0);
  if (!hit) return false;
  // Compared before m_hit is overwritten with the new hit.
  const bool sameTopLevel = m_hit && m_hit->topLevel.id == hit->topLevel.id;
  m_hit = hit;
  if (std::optional<AccessibleControl> known = KnownControl(hit->topLevel.id, p)) {
    m_bControlShown = true;
    return Show(Choose(*hit, known));
  }
  if (!m_bAskAccessibility) {
    m_bControlShown = false;
    return Show(hit->window.rect);
  }
  m_query = Query{m_nextSerial++, hit->topLevel, p};
  m_awaited = m_query->serial;
  // A control already shown that still holds the pointer stays while the
  // tree is asked again, so the highlight does not flicker to the window and
  // back on every move.
  if (sameTopLevel && m_bControlShown && m_highlight && m_highlight->Contains(p)) return false;
  m_bControlShown = false;
  return Show(hit->window.rect);
}

std::optional<CWindowPicker::Query> CWindowPicker::TakeQuery() {
  std::optional<Query> query = std::move(m_query);
  // Moving from an optional leaves it engaged, so without the reset the same query would be handed
  // out twice.
  m_query.reset();
  return query;
}

bool CWindowPicker::Answer(const Query& query, const std::optional<AccessibleControl>& control) {
  // Runs before the serial check, so a late reply still adds its control, filed under the window
  // that was asked about and not the current one.
  if (control && control->leaf) {
    const Rect r = IntersectRect(control->rect, query.window.rect);
    std::vector<Rect>& leaves = m_leaves[query.window.id];
    if (!r.IsEmpty() && std::find(leaves.begin(), leaves.end(), r) == leaves.end())
      leaves.push_back(r);
  }
  if (query.serial != m_awaited || !m_hit) return false;
  m_awaited = 0;
  m_bControlShown = control.has_value();
  return Show(Choose(*m_hit, control));
}

}  // namespace quillon
