// SPDX-License-Identifier: MIT
#include "annotations/annotation_layer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace quillon {

namespace {

// Undo steps kept; the oldest go first.
constexpr size_t kMaxUndoSteps = 200;

// Numbers the steps of a whole list in one pass and leaves 0 for the other kinds: text, step,
// redaction, step gives 0, 1, 0, 2. It takes a list, so Assign can compare the numbers before and
// after a change.
std::vector<int> StepNumbers(const std::vector<Annotation>& items) {
  std::vector<int> numbers(items.size(), 0);
  int next = 1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == AnnotationKind::kStep) numbers[i] = next++;
  return numbers;
}

// A text's ink cut after its last inked column (lines are laid out wide).
void TrimRight(TextPicture& ink) {
  int used = 0;
  // Each row is scanned from the right only down to used, since ink further left cannot widen the
  // result. With the last ink in column 119, used ends as 120.
  for (int y = 0; y < ink.height; ++y)
    for (int x = ink.width - 1; x >= used; --x)
      if (ink.Ink(x, y)) {
        used = x + 1;
        break;
      }
  if (used == ink.width) return;
  TextPicture cut;
  // Ink without a single set pixel keeps one blank column, so the width never becomes 0.
  cut.width = std::max(used, 1);
  cut.height = ink.height;
  cut.ink.resize(static_cast<size_t>(cut.width) * cut.height);
  for (int y = 0; y < ink.height; ++y)
    std::memcpy(cut.ink.data() + static_cast<size_t>(y) * cut.width,
                ink.ink.data() + static_cast<size_t>(y) * ink.width,
                static_cast<size_t>(cut.width));
  ink = std::move(cut);
}

// Both pictures have the same width, 3 bytes per pixel and no row padding; r must lie inside them.
// At width 100, row 2 from column 5 starts at byte (2 * 100 + 5) * 3 = 615.
void CopyRows(uint8_t* to, const uint8_t* from, int width, const Rect& r) {
  const size_t bytes = static_cast<size_t>(r.Width()) * 3;
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t at = (static_cast<size_t>(y) * width + r.left) * 3;
    std::memcpy(to + at, from + at, bytes);
  }
}

}  // namespace

// Reuses the ink cached under the annotation's id while text, font, width and alignment are
// unchanged; a step's number is its text, so renumbering renders it anew. The pointer aims into a
// std::map node, so adding other ids leaves it valid, but erasing the entry ends it and rendering
// the id again changes its picture.
const TextPicture* AnnotationLayer::Ink(const Annotation& a, int stepNumber) {
  AnnotationText key = TextToRender(a, stepNumber);
  if (key.text.empty() || !m_rasterizer) return nullptr;
  auto found = m_ink.find(a.id);
  if (found != m_ink.end() && found->second.key == key) return &found->second.ink;
  const bool text = a.kind == AnnotationKind::kText;
  // A text is laid out wide on the left first, then lined up in the width it took.
  TextPicture ink =
      m_rasterizer->RenderText(key.text, key.font, key.width, text ? TextAlign::kLeft : key.align);
  if (text && !ink.empty()) {
    TrimRight(ink);
    // TrimRight cuts only the right side, so the first rendering is left-aligned to measure the
    // text; other alignments need a second one in the measured width.
    if (key.align != TextAlign::kLeft)
      ink = m_rasterizer->RenderText(key.text, key.font, ink.width, key.align);
  }
  InkEntry& entry = m_ink[a.id];
  entry.key = std::move(key);
  entry.ink = std::move(ink);
  return entry.ink.empty() ? nullptr : &entry.ink;
}

std::vector<Rect> AnnotationLayer::Footprint(const Annotation& a, int stepNumber,
                                             PictureRef image) {
  const AnnotationDrawing d{&a, m_placement, Ink(a, stepNumber)};
  return AnnotationFootprint(d, image.width, image.height);
}

AnnotationDrawing AnnotationLayer::Drawing(size_t index) {
  const Annotation& a = m_items[index];
  return AnnotationDrawing{&a, m_placement, Ink(a, StepNumber(index))};
}

int AnnotationLayer::StepNumber(size_t index) const {
  if (index >= m_items.size() || m_items[index].kind != AnnotationKind::kStep) return 0;
  return static_cast<int>(
             std::count_if(m_items.begin(), m_items.begin() + static_cast<long>(index),
                           [](const Annotation& a) { return a.kind == AnnotationKind::kStep; })) +
         1;
}

std::optional<size_t> AnnotationLayer::IndexOf(uint64_t id) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].id == id) return i;
  return std::nullopt;
}

std::optional<size_t> AnnotationLayer::HitTest(int x, int y, int tolerance) {
  for (size_t i = m_items.size(); i-- > 0;)
    if (AnnotationHit(Drawing(i), x, y, tolerance)) return i;
  return std::nullopt;
}

// A copy of matching size is kept, because by then the image may carry annotations that must not
// enter the base. A new picture of the same size therefore needs ForgetPicture first, or old
// pixels would come back under the annotations.
void AnnotationLayer::EnsureBase(PictureRef image) {
  if (!m_base.empty() && m_base.width == image.width && m_base.height == image.height) return;
  // No copy below means nothing is drawn on the picture yet.
  m_base = RgbBuffer::Allocate(image.width, image.height);
  std::memcpy(m_base.data(), image.pixels, m_base.size());
}

void AnnotationLayer::Compose(PictureRef image, const std::vector<Rect>& damage) {
  if (image.empty() || damage.empty()) return;
  EnsureBase(image);
  const Rect picture{0, 0, image.width, image.height};
  const AnnotationCanvas canvas{image.pixels, m_base.data(), image.width, image.height};
  const std::vector<int> numbers = StepNumbers(m_items);
  // Shapes are made once for all the pieces redrawn.
  std::vector<Shape> shapes;
  std::vector<AnnotationDrawing> drawings;
  std::vector<Rect> bounds;
  // The drawings keep pointers to elements of shapes; without the reservation a growing vector
  // would move them and leave those pointers dangling.
  shapes.reserve(m_items.size());
  for (size_t i = 0; i < m_items.size(); ++i) {
    shapes.push_back(AnnotationShape(m_items[i], m_placement));
    drawings.push_back(
        AnnotationDrawing{&m_items[i], m_placement, Ink(m_items[i], numbers[i]), &shapes.back()});
    bounds.push_back(AnnotationBounds(drawings.back()));
  }
  for (const Rect& area : damage) {
    const Rect r = IntersectRect(area, picture);
    if (r.IsEmpty()) continue;
    // Starting from the base makes the result independent of what was there: a highlighter
    // multiplies, so painting it over its own old ink would darken it twice. Areas that overlap
    // also come out the same.
    CopyRows(image.pixels, m_base.data(), image.width, r);
    for (size_t i = 0; i < drawings.size(); ++i)
      if (!IntersectRect(bounds[i], r).IsEmpty()) PaintAnnotation(canvas, r, drawings[i]);
  }
}

void AnnotationLayer::Flatten(PictureRef image) {
  // The old copy has to go first, or EnsureBase would keep it when the size matches. Without items
  // no new copy is made, and a later Lift returns false.
  ForgetPicture();
  if (m_items.empty() || image.empty()) return;
  Compose(image, {Rect{0, 0, image.width, image.height}});
}

bool AnnotationLayer::Lift(PictureRef image) {
  // A copy of another size cannot be put back, so it is dropped and image stays untouched.
  if (m_base.empty() || image.empty() || m_base.width != image.width ||
      m_base.height != image.height) {
    ForgetPicture();
    return false;
  }
  std::memcpy(image.pixels, m_base.data(), m_base.size());
  ForgetPicture();
  return true;
}

// Insert, Replace, Erase, Undo and Redo all end here. Old and new items are paired by id, and
// those removed, added or altered give their footprints as damage. Ids must be unique within a
// list, since the index maps hold one position per id.
std::vector<Rect> AnnotationLayer::Assign(std::vector<Annotation> items, PictureRef image) {
  const std::vector<int> oldNumbers = StepNumbers(m_items);
  const std::vector<int> newNumbers = StepNumbers(items);
  std::unordered_map<uint64_t, size_t> oldIndex, newIndex;
  for (size_t i = 0; i < m_items.size(); ++i) oldIndex[m_items[i].id] = i;
  for (size_t i = 0; i < items.size(); ++i) newIndex[items[i].id] = i;
  // The step number counts as part of the look: erasing the first of three steps turns 2 and 3
  // into 1 and 2, so both are redrawn though their records are equal.
  auto same = [&](size_t oldAt, size_t newAt) {
    return oldNumbers[oldAt] == newNumbers[newAt] && m_items[oldAt] == items[newAt];
  };

  std::vector<Rect> damage;
  std::vector<uint64_t> keptOld;  // unchanged ones, in the old order
  auto add = [&damage](const std::vector<Rect>& rects) {
    damage.insert(damage.end(), rects.begin(), rects.end());
  };
  // Old footprints are taken before m_items is replaced, because they need the old records and,
  // for text, the size of the old ink.
  for (size_t i = 0; i < m_items.size(); ++i) {
    auto found = newIndex.find(m_items[i].id);
    if (found != newIndex.end() && same(i, found->second))
      keptOld.push_back(m_items[i].id);
    else
      add(Footprint(m_items[i], oldNumbers[i], image));
  }
  std::vector<uint64_t> keptNew;
  std::vector<size_t> changed;
  for (size_t i = 0; i < items.size(); ++i) {
    auto found = oldIndex.find(items[i].id);
    if (found != oldIndex.end() && same(found->second, i))
      keptNew.push_back(items[i].id);
    else
      changed.push_back(i);
  }
  m_items = std::move(items);
  for (size_t i : changed) add(Footprint(m_items[i], newNumbers[i], image));
  // Annotations that changed places in the order change how they overlap.
  if (keptOld != keptNew && !image.empty()) damage.assign(1, Rect{0, 0, image.width, image.height});

  // Ink of ids no longer listed is dropped; if undo brings one back, Ink renders it again.
  for (auto it = m_ink.begin(); it != m_ink.end();)
    it = newIndex.count(it->first) ? std::next(it) : m_ink.erase(it);
  Compose(image, damage);
  return damage;
}

std::vector<Rect> AnnotationLayer::Insert(Annotation a, PictureRef image) {
  // Ids only count up, even across Reset, so an id held in an undo state is not given out again.
  a.id = m_nextId++;
  std::vector<Annotation> items = m_items;
  items.push_back(std::move(a));
  return Assign(std::move(items), image);
}

std::vector<Rect> AnnotationLayer::InsertAll(std::vector<Annotation> items, PictureRef image) {
  if (items.empty()) return {};
  m_items.reserve(m_items.size() + items.size());
  for (Annotation& a : items) {
    a.id = m_nextId++;
    m_items.push_back(std::move(a));
  }
  if (image.empty()) return {};
  // New ones on top change nothing below them, but one footprint per
  // annotation would redraw every other one over it: the whole picture is
  // redrawn once instead.
  const std::vector<Rect> damage{Rect{0, 0, image.width, image.height}};
  Compose(image, damage);
  return damage;
}

std::vector<Rect> AnnotationLayer::Replace(size_t index, Annotation a, PictureRef image) {
  if (index >= m_items.size()) return {};
  a.id = m_items[index].id;
  std::vector<Annotation> items = m_items;
  items[index] = std::move(a);
  return Assign(std::move(items), image);
}

std::vector<Rect> AnnotationLayer::Erase(size_t index, PictureRef image) {
  if (index >= m_items.size()) return {};
  std::vector<Annotation> items = m_items;
  items.erase(items.begin() + static_cast<long>(index));
  return Assign(std::move(items), image);
}

// A second call before EndChange keeps the first snapshot, so the edits in between become one undo
// step.
void AnnotationLayer::BeginChange() {
  if (!m_pending) m_pending = m_items;
}

bool AnnotationLayer::EndChange() {
  if (!m_pending) return false;
  const bool changed = *m_pending != m_items;
  if (changed) {
    m_undo.push_back(std::move(*m_pending));
    if (m_undo.size() > kMaxUndoSteps) m_undo.erase(m_undo.begin());
    m_redo.clear();
  }
  m_pending.reset();
  return changed;
}

// Undo and Redo are the same move with the stacks swapped. An open BeginChange is dropped, since
// its snapshot belongs to the list being left. Each move takes one state and adds one, so the
// limit in EndChange is enough for both stacks.
std::vector<Rect> AnnotationLayer::Travel(std::vector<std::vector<Annotation>>& from,
                                          std::vector<std::vector<Annotation>>& to,
                                          PictureRef image) {
  if (from.empty()) return {};
  m_pending.reset();
  std::vector<Annotation> state = std::move(from.back());
  from.pop_back();
  to.push_back(m_items);
  return Assign(std::move(state), image);
}

std::vector<Rect> AnnotationLayer::Undo(PictureRef image) { return Travel(m_undo, m_redo, image); }
std::vector<Rect> AnnotationLayer::Redo(PictureRef image) { return Travel(m_redo, m_undo, image); }

void AnnotationLayer::Reset() {
  m_items.clear();
  m_pending.reset();
  m_undo.clear();
  m_redo.clear();
  m_ink.clear();
  ForgetPicture();
}

}  // namespace quillon
