// SPDX-License-Identifier: MIT
#include "document/annotation_editor.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "annotations/annotation_geometry.h"
#include "annotations/annotation_painter.h"
#include "document/capture_doc.h"

namespace quillon {

namespace {

// A freehand stroke takes a new point once the pointer moved this far.
constexpr double kStrokeStep = 2.0;

// Two tools can share one kind: kRedact and kPixelate both give kRedact, and NewAnnotation tells
// them apart by the pixelate flag. kSelect falls through to a rectangle, but Press asks for a new
// annotation only with a drawing tool.
AnnotationKind KindOf(AnnotationTool tool) {
  switch (tool) {
    case AnnotationTool::kEllipse:
      return AnnotationKind::kEllipse;
    case AnnotationTool::kLine:
      return AnnotationKind::kLine;
    case AnnotationTool::kArrow:
      return AnnotationKind::kArrow;
    case AnnotationTool::kPen:
      return AnnotationKind::kPen;
    case AnnotationTool::kHighlighter:
      return AnnotationKind::kHighlighter;
    case AnnotationTool::kText:
      return AnnotationKind::kText;
    case AnnotationTool::kStep:
      return AnnotationKind::kStep;
    case AnnotationTool::kRedact:
    case AnnotationTool::kPixelate:
      return AnnotationKind::kRedact;
    case AnnotationTool::kSelect:
    case AnnotationTool::kRectangle:
      break;
  }
  return AnnotationKind::kRectangle;
}

// The noise of a pixelated redaction must not be guessable, or it could be
// taken off again.
uint32_t UnpredictableSeed() {
  std::random_device device;
  return device();
}

// Where the selection's frame and handles are painted: four strips along the
// frame's edges (never the inside, which may be most of the picture).
std::vector<Rect> FrameStrips(const Rect& r) {
  // With nothing selected the frame is empty and there is nothing to repaint, so Select can call
  // this without a test.
  if (r.IsEmpty()) return {};
  // One pixel more than the handle radius, so the strips also take in the handles that stick out
  // of the frame. With a radius of 4, a left edge at x 10 gives a strip from 5 to 15.
  const int d = kHandleRadius + 1;
  return {Rect{r.left - d, r.top - d, r.right + d, r.top + d},
          Rect{r.left - d, r.bottom - d, r.right + d, r.bottom + d},
          Rect{r.left - d, r.top + d, r.left + d, r.bottom - d},
          Rect{r.right - d, r.top + d, r.right + d, r.bottom - d}};
}

// The reach is a square, not a circle: a handle at (10, 10) is taken from (14, 14) but not from
// (15, 10).
bool Near(const AnnotationHandlePoint& h, int x, int y) {
  return std::abs(h.x - x) <= kHandleRadius && std::abs(h.y - y) <= kHandleRadius;
}

}  // namespace

AnnotationEditor::AnnotationEditor(CQuillonCaptureDoc& doc, CDocumentObserver* owner)
    : m_doc(doc), m_pOwner(owner) {
  m_textFont.faceName = doc.m_lfCaption.lfFaceName;
}

void AnnotationEditor::SetTool(AnnotationTool tool) {
  m_tool = tool;
  // Leaving the select tool drops the selection, so a later colour or width goes only to the next
  // annotation.
  if (tool != AnnotationTool::kSelect) ClearSelection();
}

// Nothing is painted here. The areas pile up in order, unmerged, until TakeDamage hands them out.
void AnnotationEditor::Apply(std::vector<Rect> damage) {
  m_damage.insert(m_damage.end(), damage.begin(), damage.end());
}

std::vector<Rect> AnnotationEditor::TakeDamage() {
  std::vector<Rect> damage;
  // The swap leaves the member empty, so each area is handed out once.
  damage.swap(m_damage);
  return damage;
}

// The selection is kept as an id and looked up each time, because an index shifts when annotations
// are erased. An id that is no longer in the layer gives nothing.
std::optional<size_t> AnnotationEditor::SelectedIndex() const {
  if (!m_selected) return std::nullopt;
  return m_doc.m_Annotations.IndexOf(*m_selected);
}

// SelectionFrame depends on m_selected, so the old frame has to be recorded before the id changes
// and the new one after it. Otherwise the old frame would stay on the screen.
void AnnotationEditor::Select(std::optional<uint64_t> id) {
  Apply(FrameStrips(SelectionFrame()));
  m_selected = id;
  Apply(FrameStrips(SelectionFrame()));
}

void AnnotationEditor::ClearSelection() { Select(std::nullopt); }

AnnotationPoint AnnotationEditor::Corner(int x, int y) const {
  return m_doc.m_Annotations.placement().ToSource(x, y);
}

AnnotationPoint AnnotationEditor::Centre(int x, int y) const {
  // The half pixel aims at the middle of the pixel: pixel 7 becomes 7.5. Corner leaves it out, so
  // the edges of boxes run along pixel borders.
  return m_doc.m_Annotations.placement().ToSource(x + 0.5, y + 0.5);
}

Annotation AnnotationEditor::NewAnnotation(int x, int y) const {
  Annotation a;
  a.kind = KindOf(m_tool);
  a.colour = a.kind == AnnotationKind::kRedact ? kDefaultRedactColour : m_colour;
  a.width = m_width;
  if (m_tool == AnnotationTool::kPixelate) {
    a.pixelate = true;
    a.seed = UnpredictableSeed();
  }
  // Boxes and segments start with both points in the same place, because Move overwrites
  // points[1]. Strokes grow from a single point, and a step keeps just that one.
  if (a.IsBox()) {
    a.points = {Corner(x, y), Corner(x, y)};
  } else if (a.IsSegment()) {
    a.points = {Centre(x, y), Centre(x, y)};
  } else {
    a.points = {Centre(x, y)};
  }
  return a;
}

bool AnnotationEditor::Press(int x, int y) {
  if (m_gesture != Gesture::kNone || !m_doc.HasImage()) return false;
  AnnotationLayer& layer = m_doc.m_Annotations;
  m_pressX = x;
  m_pressY = y;
  if (m_tool == AnnotationTool::kText) {
    // Text only remembers the press. The prompt opens on release, and no change is begun yet, so a
    // cancelled prompt leaves none open.
    m_gesture = Gesture::kText;
    return true;
  }
  if (m_tool != AnnotationTool::kSelect) {
    // Begun before the insertion and ended by Finish on release, so the new annotation and all the
    // moves that shape it form one undo step.
    layer.BeginChange();
    Apply(layer.Insert(NewAnnotation(x, y), m_doc.ShownPicture()));
    m_id = layer.lastId();
    m_gesture = Gesture::kDraw;
    return true;
  }
  // The selected annotation is tried before the others, so it keeps the pointer even where another
  // one overlaps it.
  AnnotationHandle handle = HandleAt(x, y);
  if (handle == AnnotationHandle::kNone) {
    const std::optional<size_t> hit = layer.HitTest(x, y, kAnnotationHitTolerance);
    if (!hit) {
      ClearSelection();
      return false;
    }
    Select(layer.items()[*hit].id);
    handle = AnnotationHandle::kBody;
  }
  m_handle = handle;
  // Both lookups are sure to succeed: HandleAt returns a handle only for a selection found in the
  // layer, and otherwise Select has just been given an id from it.
  m_id = *m_selected;
  m_original = layer.items()[*SelectedIndex()];
  m_gesture = handle == AnnotationHandle::kBody ? Gesture::kMove : Gesture::kResize;
  layer.BeginChange();
  return true;
}

// The shift is always measured from the press and applied to m_original, so rounding does not add
// up over many pointer moves. Dividing by the scale turns picture pixels into source units: 30
// pixels at a scale of 2 move the points by 15.
Annotation AnnotationEditor::Moved(int x, int y) const {
  const PicturePlacement& placement = m_doc.m_Annotations.placement();
  const double dx = (x - m_pressX) / placement.scaleX;
  const double dy = (y - m_pressY) / placement.scaleY;
  Annotation a = m_original;
  for (AnnotationPoint& p : a.points) {
    p.x += dx;
    p.y += dy;
  }
  return a;
}

Annotation AnnotationEditor::Resized(int x, int y) const {
  Annotation a = m_original;
  if (a.IsSegment()) {
    a.points[m_handle == AnnotationHandle::kStart ? 0 : 1] = Centre(x, y);
    return a;
  }
  const PicturePlacement& placement = m_doc.m_Annotations.placement();
  const AnnotationPoint p = placement.ToPicture(a.points[0]);
  const AnnotationPoint q = placement.ToPicture(a.points[1]);
  // The stored points may lie in any order, depending on the direction of the drag, so they are
  // sorted before a handle name is matched to a side.
  double left = std::min(p.x, q.x), right = std::max(p.x, q.x);
  double top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
  using H = AnnotationHandle;
  const H h = m_handle;
  // A corner handle sets two sides, an edge handle one, and the others keep their place. A side
  // may cross its opposite: a box from 10 to 50 with its left handle pulled to 60 stores 60 and
  // 50, and the next resize sorts them again.
  if (h == H::kTopLeft || h == H::kLeft || h == H::kBottomLeft) left = x;
  if (h == H::kTopRight || h == H::kRight || h == H::kBottomRight) right = x;
  if (h == H::kTopLeft || h == H::kTop || h == H::kTopRight) top = y;
  if (h == H::kBottomLeft || h == H::kBottom || h == H::kBottomRight) bottom = y;
  a.points = {placement.ToSource(left, top), placement.ToSource(right, bottom)};
  return a;
}

void AnnotationEditor::Move(int x, int y) {
  if (m_gesture == Gesture::kNone || m_gesture == Gesture::kText) return;
  AnnotationLayer& layer = m_doc.m_Annotations;
  const std::optional<size_t> index = layer.IndexOf(m_id);
  if (!index) return;
  Annotation a = layer.items()[*index];
  if (m_gesture == Gesture::kMove) {
    a = Moved(x, y);
  } else if (m_gesture == Gesture::kResize) {
    a = Resized(x, y);
  } else if (a.IsStroke()) {
    const AnnotationPoint next = Centre(x, y);
    const AnnotationPoint last = layer.placement().ToPicture(a.points.back());
    const AnnotationPoint at = layer.placement().ToPicture(next);
    // Measured in picture pixels, so the spacing does not depend on the scale. One pixel
    // diagonally is about 1.41 and is skipped; three pixels across are kept.
    if (std::hypot(at.x - last.x, at.y - last.y) < kStrokeStep) return;
    a.points.push_back(next);
  } else if (a.kind == AnnotationKind::kStep) {
    return;  // a step is placed where it was pressed
  } else {
    // Boxes and segments being drawn end up here: the first point stays where it was pressed and
    // the second follows the pointer.
    a.points[1] = a.IsBox() ? Corner(x, y) : Centre(x, y);
  }
  const bool selected = m_selected == m_id;
  // The frame follows the annotation's shape, so it is recorded on both sides of the replacement.
  if (selected) Apply(FrameStrips(SelectionFrame()));
  Apply(layer.Replace(*index, std::move(a), m_doc.ShownPicture()));
  if (selected) Apply(FrameStrips(SelectionFrame()));
}

void AnnotationEditor::Release(int x, int y) {
  const Gesture gesture = m_gesture;
  if (gesture == Gesture::kNone) return;
  if (gesture == Gesture::kText) {
    // Cleared before the prompt opens, so the editor does not count as dragging while the user
    // types.
    m_gesture = Gesture::kNone;
    PlaceText(m_pressX, m_pressY);
    return;
  }
  // Takes in the final position. It must run while the gesture is still set, since Move returns at
  // once without one.
  Move(x, y);
  m_gesture = Gesture::kNone;
  AnnotationLayer& layer = m_doc.m_Annotations;
  if (gesture == Gesture::kDraw) {
    const std::optional<size_t> index = layer.IndexOf(m_id);
    const bool needsDrag =
        index && (layer.items()[*index].IsBox() || layer.items()[*index].IsSegment());
    // Both directions must stay under the limit of 3: an offset of (2, 2) is a click, (3, 0) is a
    // drag.
    const bool click =
        std::abs(x - m_pressX) < kMinAnnotationDrag && std::abs(y - m_pressY) < kMinAnnotationDrag;
    // The erasure belongs to the change that Press began, so it has to come before Finish. Strokes
    // and steps stay after a mere click.
    if (needsDrag && click) Apply(layer.Erase(*index, m_doc.ShownPicture()));
  }
  Finish();
}

void AnnotationEditor::Finish() {
  if (m_doc.m_Annotations.EndChange()) m_doc.AnnotationsChanged(m_pOwner);
}

void AnnotationEditor::PlaceText(int x, int y) {
  if (!m_pPrompt) return;
  AnnotationTextEntry start{"", m_textFont, m_textAlign};
  // Without a font height of its own, the text takes its size from the pen width.
  if (start.font.pixelHeight <= 0) start.font.pixelHeight = m_width * kTextHeightPerWidth;
  const std::optional<AnnotationTextEntry> entry = m_pPrompt->AskForText(start);
  // The picture is checked again because it may have gone while the prompt was open. Leaving here
  // changes nothing, not even the remembered font.
  if (!entry || entry->text.empty() || !m_doc.HasImage()) return;
  m_textFont = entry->font;
  m_textAlign = entry->align;
  Annotation a;
  a.kind = AnnotationKind::kText;
  a.colour = m_colour;
  a.width = m_width;
  a.text = entry->text;
  a.font = entry->font;
  a.align = entry->align;
  a.points = {Corner(x, y)};
  AnnotationLayer& layer = m_doc.m_Annotations;
  layer.BeginChange();
  Apply(layer.Insert(std::move(a), m_doc.ShownPicture()));
  Finish();
}

bool AnnotationEditor::DoubleClick(int x, int y) {
  if (m_tool != AnnotationTool::kSelect || !m_pPrompt || m_gesture != Gesture::kNone) return false;
  AnnotationLayer& layer = m_doc.m_Annotations;
  const std::optional<size_t> hit = layer.HitTest(x, y, kAnnotationHitTolerance);
  if (!hit || layer.items()[*hit].kind != AnnotationKind::kText) return false;
  Annotation a = layer.items()[*hit];
  const std::optional<AnnotationTextEntry> entry = m_pPrompt->AskForText({a.text, a.font, a.align});
  // The double click counts as handled even when the user cancels. The id is looked up again
  // because the annotation may have gone during the prompt.
  if (!entry || !layer.IndexOf(a.id)) return true;
  // Clearing all the words removes the annotation rather than leaving an invisible one.
  if (entry->text.empty()) {
    layer.BeginChange();
    Apply(layer.Erase(*layer.IndexOf(a.id), m_doc.ShownPicture()));
    Finish();
    return true;
  }
  a.text = entry->text;
  a.font = entry->font;
  a.align = entry->align;
  m_textFont = entry->font;
  m_textAlign = entry->align;
  // ChangeSelected works on the selection, so the text must be selected first.
  Select(a.id);
  ChangeSelected(a);
  return true;
}

// Begins and ends a change of its own, so its callers first make sure that no gesture has one
// open.
void AnnotationEditor::ChangeSelected(const Annotation& changed) {
  const std::optional<size_t> index = SelectedIndex();
  if (!index) return;
  AnnotationLayer& layer = m_doc.m_Annotations;
  layer.BeginChange();
  Apply(FrameStrips(SelectionFrame()));
  Apply(layer.Replace(*index, changed, m_doc.ShownPicture()));
  Apply(FrameStrips(SelectionFrame()));
  Finish();
}

void AnnotationEditor::SetColour(uint32_t colour) {
  // Stored before the tests below, so the next annotation gets the colour even when the selected
  // one cannot take it.
  m_colour = colour;
  const std::optional<size_t> index = SelectedIndex();
  if (!index || m_gesture != Gesture::kNone) return;
  Annotation a = m_doc.m_Annotations.items()[*index];
  // Redactions keep their own colour, and an unchanged colour must not begin a change.
  if (a.kind == AnnotationKind::kRedact || a.colour == colour) return;
  a.colour = colour;
  ChangeSelected(a);
}

void AnnotationEditor::SetWidth(int width) {
  m_width = std::clamp(width, kMinAnnotationWidth, kMaxAnnotationWidth);
  const std::optional<size_t> index = SelectedIndex();
  if (!index || m_gesture != Gesture::kNone) return;
  Annotation a = m_doc.m_Annotations.items()[*index];
  // Placed text keeps the height of its font, so the pen width does not touch it.
  if (a.kind == AnnotationKind::kText || a.width == m_width) return;
  a.width = m_width;
  ChangeSelected(a);
}

bool AnnotationEditor::DeleteSelection() {
  const std::optional<size_t> index = SelectedIndex();
  if (!index || m_gesture != Gesture::kNone) return false;
  // The index is taken before this call, which empties the selection. The call itself comes before
  // the erasure, because the old frame can be worked out only while the annotation exists.
  ClearSelection();
  AnnotationLayer& layer = m_doc.m_Annotations;
  layer.BeginChange();
  Apply(layer.Erase(*index, m_doc.ShownPicture()));
  Finish();
  return true;
}

void AnnotationEditor::ClearAll() {
  if (m_gesture != Gesture::kNone || m_doc.m_Annotations.empty()) return;
  ClearSelection();
  AnnotationLayer& layer = m_doc.m_Annotations;
  layer.BeginChange();
  Apply(layer.Assign({}, m_doc.ShownPicture()));
  Finish();
}

Rect AnnotationEditor::SelectionFrame() const {
  const std::optional<size_t> index = SelectedIndex();
  if (!index) return {};
  AnnotationLayer& layer = m_doc.m_Annotations;
  const Annotation& a = layer.items()[*index];
  // A box is framed by its own corners, so the frame and the handles of Handles coincide.
  // Everything else is framed by the bounds of its drawing.
  if (a.IsBox()) return PictureBox(a, layer.placement());
  return AnnotationBounds(layer.Drawing(*index));
}

std::vector<AnnotationHandlePoint> AnnotationEditor::Handles() const {
  const std::optional<size_t> index = SelectedIndex();
  if (!index) return {};
  const AnnotationLayer& layer = m_doc.m_Annotations;
  const Annotation& a = layer.items()[*index];
  if (a.IsSegment()) {
    const AnnotationPoint p = layer.placement().ToPicture(a.points[0]);
    const AnnotationPoint q = layer.placement().ToPicture(a.points[1]);
    // Rounding down undoes the half pixel added by Centre: an end at 7.5 gives the handle at pixel
    // 7.
    return {{AnnotationHandle::kStart, FloorToPixel(p.x), FloorToPixel(p.y)},
            {AnnotationHandle::kEnd, FloorToPixel(q.x), FloorToPixel(q.y)}};
  }
  // Strokes, text and steps have no handles, so they can be moved but not resized.
  if (!a.IsBox()) return {};
  const Rect r = PictureBox(a, layer.placement());
  const int mx = r.left + r.Width() / 2;
  const int my = r.top + r.Height() / 2;
  return {{AnnotationHandle::kTopLeft, r.left, r.top},
          {AnnotationHandle::kTop, mx, r.top},
          {AnnotationHandle::kTopRight, r.right, r.top},
          {AnnotationHandle::kRight, r.right, my},
          {AnnotationHandle::kBottomRight, r.right, r.bottom},
          {AnnotationHandle::kBottom, mx, r.bottom},
          {AnnotationHandle::kBottomLeft, r.left, r.bottom},
          {AnnotationHandle::kLeft, r.left, my}};
}

AnnotationHandle AnnotationEditor::HandleAt(int x, int y) const {
  const std::optional<size_t> index = SelectedIndex();
  if (!index) return AnnotationHandle::kNone;
  // Handles go before the body, and the first match wins: on a box so small that they overlap, the
  // top left one is taken first.
  for (const AnnotationHandlePoint& h : Handles())
    if (Near(h, x, y)) return h.handle;
  AnnotationLayer& layer = m_doc.m_Annotations;
  if (AnnotationHit(layer.Drawing(*index), x, y, kAnnotationHitTolerance))
    return AnnotationHandle::kBody;
  return AnnotationHandle::kNone;
}

}  // namespace quillon
