// SPDX-License-Identifier: MIT
#include "capture/selection_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture/monitor_layout.h"

namespace quillon {

// Holds the rectangle arithmetic of a capture and the state of a region selection in progress.
// Pointer moves go through MovePointer, which changes one corner and returns the area to repaint;
// Press, Confirm and Release move the state from a free first corner to a fixed one and say when
// to finish. Finish then turns the two corners into a clipped rectangle, which CutOut can copy
// from a picture. Right and bottom edges are exclusive, so equal corners select nothing.
Rect NormalizedRect(Point a, Point b) {
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect InflatedRect(Rect r, int d) { return Rect{r.left - d, r.top - d, r.right + d, r.bottom + d}; }

Rect UnionRect(Rect a, Rect b) {
  // Without these two returns an empty rectangle at 0, 0 would stretch the union to the screen's
  // origin.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

Rect ClipToScreen(Rect r, int screenWidth, int screenHeight) {
  return IntersectRect(r, Rect{0, 0, screenWidth, screenHeight});
}

SelectionResult FinishSelection(Point anchor, Point current, int screenWidth, int screenHeight) {
  SelectionResult result;
  result.selection = NormalizedRect(anchor, current);
  result.clipped = ClipToScreen(result.selection, screenWidth, screenHeight);
  // An empty intersection can still carry odd coordinates; resetting it gives one form for "no
  // area", on which ok() is false.
  if (result.clipped.IsEmpty()) result.clipped = Rect{};
  return result;
}

Bitmap CutOut(const Bitmap& picture, Rect r) {
  r = ClipToScreen(r, picture.width, picture.height);
  Bitmap out;
  if (r.IsEmpty()) return out;
  out.width = r.Width();
  out.height = r.Height();
  out.pixels.resize(out.stride() * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.row(y), picture.row(r.top + y) + static_cast<size_t>(r.left) * 4, out.stride());
  return out;
}

Point NudgePointer(Point p, ArrowKey key, int screenWidth, int screenHeight) {
  switch (key) {
    case ArrowKey::kLeft:
      p.x -= 1;
      break;
    case ArrowKey::kRight:
      p.x += 1;
      break;
    case ArrowKey::kUp:
      p.y -= 1;
      break;
    case ArrowKey::kDown:
      p.y += 1;
      break;
  }
  // The pointer cannot leave the screen.
  p.x = std::clamp(p.x, 0, std::max(screenWidth - 1, 0));
  // The inner max keeps the upper bound from falling below 0 on a screen without size, since
  // std::clamp needs its bounds in order.
  p.y = std::clamp(p.y, 0, std::max(screenHeight - 1, 0));
  return p;
}

CRegionSelection::CRegionSelection(Point pointer, int screenWidth, int screenHeight)
    : m_ptAnchor(pointer), m_nScreenWidth(screenWidth), m_nScreenHeight(screenHeight) {}

void CRegionSelection::SetClamp(Rect clamp) {
  m_bClamp = true;
  m_rcClamp = clamp;
  m_ptAnchor = Clamped(m_ptAnchor);
  // Before the first corner is fixed m_ptCurrent is only a placeholder, which Confirm overwrites.
  if (m_bAnchored) m_ptCurrent = Clamped(m_ptCurrent);
}

Point CRegionSelection::Clamped(Point p) const {
  if (!m_bClamp) return p;
  // A corner may lie on the right or bottom edge itself, because those edges are exclusive in the
  // selection: only so can the last column and row be included.
  return Point{std::clamp(p.x, m_rcClamp.left, std::max(m_rcClamp.left, m_rcClamp.right)),
               std::clamp(p.y, m_rcClamp.top, std::max(m_rcClamp.top, m_rcClamp.bottom))};
}

Rect CRegionSelection::MarkArea() const {
  Point corner = m_bAnchored ? m_ptCurrent : m_ptAnchor;
  Rect area = m_bAnchored ? InflatedRect(NormalizedRect(m_ptAnchor, m_ptCurrent), 1)
                          : Rect{corner.x - kCrossArm, corner.y - kCrossArm, corner.x + kCrossArm,
                                 corner.y + kCrossArm};
  // The enlarged picture lies inside the frame, which is drawn on its edge.
  if (m_bMagnifier) area = UnionRect(area, InflatedRect(Magnifier().frame, 1));
  return UnionRect(area, SizeLabelBox());
}

MagnifierLayout CRegionSelection::Magnifier() const {
  const Point corner = m_bAnchored ? m_ptCurrent : m_ptAnchor;
  const MonitorInfo* monitor = MonitorAt(m_monitors, corner);
  if (!monitor) return LayoutMagnifier(corner, m_bAnchored, m_nScreenWidth, m_nScreenHeight);
  return LayoutMagnifier(corner, m_bAnchored, m_nScreenWidth, m_nScreenHeight, monitor->rect);
}

Rect CRegionSelection::MovePointer(Point p, bool buttonHeld) {
  // Taken before any state changes, so the old cross, band, magnifier and label are repainted too.
  Rect before = MarkArea();
  (m_bAnchored ? m_ptCurrent : m_ptAnchor) = Clamped(p);
  // This comes before the slop test, so a move without the button cannot start a drag. Once
  // started, a drag stays on even if the pointer returns into the slop.
  if (!buttonHeld) m_bPressed = m_bDragging = false;
  if (m_bPressed && !WithinSlop(p)) m_bDragging = true;
  return UnionRect(before, MarkArea());
}

bool CRegionSelection::WithinSlop(Point p) const {
  return std::abs(p.x - m_ptPress.x) <= kClickSlop && std::abs(p.y - m_ptPress.y) <= kClickSlop;
}

bool CRegionSelection::Press() {
  // Must be read before Confirm sets m_bAnchored: only the press that fixes the first corner can
  // become a drag.
  m_bPressed = !m_bAnchored;
  m_bDragging = false;
  m_ptPress = m_ptAnchor;
  return Confirm();
}

bool CRegionSelection::Release(Point p) {
  const bool pressed = m_bPressed;
  m_bPressed = m_bDragging = false;
  // True means only that the drag was long enough. A level drag has no height, so Finish can still
  // come out not ok.
  if (!pressed || WithinSlop(p)) return false;
  m_ptCurrent = Clamped(p);
  return true;
}

std::string CRegionSelection::SizeText() const {
  const Rect r = NormalizedRect(m_ptAnchor, m_ptCurrent);
  return std::to_string(r.Width()) + " \u00d7 " + std::to_string(r.Height());
}

void CRegionSelection::SetSizeLabel(int width, int height) {
  m_nLabelWidth = std::max(0, width);
  m_nLabelHeight = std::max(0, height);
}

Rect CRegionSelection::SizeLabelBox() const {
  if (!m_bDragging || m_nLabelWidth == 0 || m_nLabelHeight == 0) return {};
  const Rect band = NormalizedRect(m_ptAnchor, m_ptCurrent);
  // With the band's top at 100 and a label 16 high the box spans 80 to 96. With the top at 10 it
  // would start at -10, so it moves to 14, inside the band.
  int top = band.top - kSizeLabelGap - m_nLabelHeight;
  if (top < 0) top = band.top + kSizeLabelGap;
  const int left =
      std::clamp(band.left, 0, std::max(0, m_nScreenWidth - m_nLabelWidth));
  return Rect{left, top, left + m_nLabelWidth, top + m_nLabelHeight};
}

bool CRegionSelection::Confirm() {
  if (m_bAnchored) return true;
  m_bAnchored = true;
  m_ptCurrent = m_ptAnchor;
  return false;
}

bool CRegionSelection::ConfirmDoubleClick() {
  // Checked before Confirm, which would return true for a fixed first corner even when the
  // selection has no area.
  if (m_bAnchored && !Finish().ok()) return false;
  return Confirm();
}

SelectionResult CRegionSelection::Finish() const {
  return FinishSelection(m_ptAnchor, m_ptCurrent, m_nScreenWidth, m_nScreenHeight);
}

}  // namespace quillon
