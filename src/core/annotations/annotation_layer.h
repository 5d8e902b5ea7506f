// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "annotations/annotation.h"
#include "annotations/annotation_geometry.h"
#include "annotations/annotation_painter.h"
#include "codecs/pixel_buffer.h"
#include "platform/rect.h"
#include "platform/text_rasterizer.h"

namespace quillon {

// The shown picture the annotations are drawn on (not owned).
struct PictureRef {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool empty() const { return !pixels || width <= 0 || height <= 0; }
};

// The annotations of a document, drawn last on the finished picture. The
// layer keeps a copy of the picture as it was before any annotation, so a
// change redraws only the pixels it touches: they are copied back from there
// and every annotation over them is drawn again, in order.
class AnnotationLayer {
 public:
  const std::vector<Annotation>& items() const { return m_items; }
  bool empty() const { return m_items.empty(); }
  size_t size() const { return m_items.size(); }

  // Draws text and step numbers; without one they draw no ink.
  void SetTextRasterizer(TextRasterizer* rasterizer) { m_rasterizer = rasterizer; }
  const PicturePlacement& placement() const { return m_placement; }
  void SetPlacement(const PicturePlacement& placement) { m_placement = placement; }

  // `image` holds no annotation: keep it as the picture below them and draw
  // every annotation on it.
  void Flatten(PictureRef image);
  // Puts the picture below the annotations back into `image` and forgets it,
  // so something can be drawn under them; false when nothing was drawn.
  bool Lift(PictureRef image);
  // `image` was replaced by a fresh picture; the copy below is stale.
  void ForgetPicture() { m_base = RgbBuffer{}; }

  // Edits. Each one redraws what changed on `image` and returns those areas
  // (picture pixels) for repainting; nothing when nothing changed.
  std::vector<Rect> Insert(Annotation a, PictureRef image);
  // Inserts every one of `items` after the present ones, in order, and draws
  // the picture once: the same pixels as inserting them one by one, in time
  // that grows with their number, not its square.
  std::vector<Rect> InsertAll(std::vector<Annotation> items, PictureRef image);
  std::vector<Rect> Replace(size_t index, Annotation a, PictureRef image);
  std::vector<Rect> Erase(size_t index, PictureRef image);
  std::vector<Rect> Assign(std::vector<Annotation> items, PictureRef image);

  // Undo steps: BeginChange remembers the list, EndChange makes the change
  // since then one step; false (and no step) when the list is the same again.
  void BeginChange();
  bool EndChange();
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  std::vector<Rect> Undo(PictureRef image);
  std::vector<Rect> Redo(PictureRef image);

  // A new picture: no annotations, no undo steps, nothing drawn.
  void Reset();

  // The id of the last inserted annotation.
  uint64_t lastId() const { return m_nextId - 1; }
  std::optional<size_t> IndexOf(uint64_t id) const;
  // Steps count 1, 2, 3 in list order.
  int StepNumber(size_t index) const;
  // How the annotation is drawn now (its text ink drawn when needed).
  AnnotationDrawing Drawing(size_t index);
  // The topmost annotation within `tolerance` of picture point (x, y).
  std::optional<size_t> HitTest(int x, int y, int tolerance);

 private:
  struct InkEntry {
    AnnotationText key;
    TextPicture ink;
  };
  const TextPicture* Ink(const Annotation& a, int stepNumber);
  void EnsureBase(PictureRef image);
  void Compose(PictureRef image, const std::vector<Rect>& damage);
  std::vector<Rect> Footprint(const Annotation& a, int stepNumber, PictureRef image);
  // Moves from the newest state of `from` to it, keeping the current one in `to`.
  std::vector<Rect> Travel(std::vector<std::vector<Annotation>>& from,
                           std::vector<std::vector<Annotation>>& to, PictureRef image);

  std::vector<Annotation> m_items;
  std::optional<std::vector<Annotation>> m_pending;
  std::vector<std::vector<Annotation>> m_undo;
  std::vector<std::vector<Annotation>> m_redo;
  std::map<uint64_t, InkEntry> m_ink;
  RgbBuffer m_base;
  PicturePlacement m_placement;
  TextRasterizer* m_rasterizer = nullptr;
  uint64_t m_nextId = 1;
};

}  // namespace quillon
