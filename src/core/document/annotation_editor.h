// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annotations/annotation.h"
#include "platform/rect.h"
#include "platform/text_rasterizer.h"

namespace quillon {

class CDocumentObserver;
class CQuillonCaptureDoc;

// The drawing tools. Stored numbers (the profile keeps the last one): new
// tools go at the end.
enum class AnnotationTool : int {
  kSelect = 0,
  kRectangle = 1,
  kEllipse = 2,
  kLine = 3,
  kArrow = 4,
  kPen = 5,
  kHighlighter = 6,
  kText = 7,
  kStep = 8,
  kRedact = 9,
  kPixelate = 10,
};
inline constexpr int kAnnotationToolCount = 11;

// The words of a text annotation and their font.
struct AnnotationTextEntry {
  std::string text;
  TextFont font;
  TextAlign align = TextAlign::kLeft;
};

// Asks the user for a text annotation's words (a dialog in the shell).
class AnnotationTextPrompt {
 public:
  virtual ~AnnotationTextPrompt() = default;
  // Nothing when the user cancelled.
  virtual std::optional<AnnotationTextEntry> AskForText(const AnnotationTextEntry& start) = 0;
};

// The parts of the selected annotation the pointer can take hold of.
enum class AnnotationHandle {
  kNone,
  kBody,  // moves it
  kTopLeft,
  kTop,
  kTopRight,
  kRight,
  kBottomRight,
  kBottom,
  kBottomLeft,
  kLeft,
  kStart,  // a line's ends
  kEnd,
};

struct AnnotationHandlePoint {
  AnnotationHandle handle;
  int x;
  int y;
};

// A press closer than this to where it started, on release, is a click: a box
// or a line needs a drag to be drawn.
inline constexpr int kMinAnnotationDrag = 3;
// How near the pointer must come to an annotation or a handle to take it.
inline constexpr int kAnnotationHitTolerance = 4;
inline constexpr int kHandleRadius = 4;

// What the drawing tools do with the pointer on the shown picture, in picture
// pixels: draw a new annotation, select one, move it, resize it by its
// handles, delete it, recolour it. Every finished change is one undo step and
// goes to the clipboard as the accents do; only the changed pixels are drawn
// again, the pipeline never runs.
class AnnotationEditor {
 public:
  // `owner` is the window that owns the clipboard (may be null).
  AnnotationEditor(CQuillonCaptureDoc& doc, CDocumentObserver* owner);

  void SetTool(AnnotationTool tool);
  AnnotationTool tool() const { return m_tool; }
  void SetTextPrompt(AnnotationTextPrompt* prompt) { m_pPrompt = prompt; }

  // The pen of the next annotation; a selected annotation takes it too.
  void SetColour(uint32_t colour);
  void SetWidth(int width);
  uint32_t colour() const { return m_colour; }
  int width() const { return m_width; }

  // The left button at a picture pixel. Press returns false when the tools
  // leave it to the view (the select tool over no annotation).
  bool Press(int x, int y);
  void Move(int x, int y);
  void Release(int x, int y);
  // Edits a text annotation's words; false over anything else.
  bool DoubleClick(int x, int y);
  bool IsDragging() const { return m_gesture != Gesture::kNone; }

  bool DeleteSelection();
  // Removes every annotation (one undo step).
  void ClearAll();
  void ClearSelection();
  std::optional<size_t> SelectedIndex() const;

  // Where the selection's frame and its handles lie (picture pixels).
  Rect SelectionFrame() const;
  std::vector<AnnotationHandlePoint> Handles() const;
  // The handle (or the body) of the selected annotation under the pointer,
  // else kNone.
  AnnotationHandle HandleAt(int x, int y) const;

  // The picture areas that changed since the last call, for repainting
  // (annotations and the selection's frame).
  std::vector<Rect> TakeDamage();

 private:
  enum class Gesture { kNone, kDraw, kMove, kResize, kText };

  void Apply(std::vector<Rect> damage);
  void Select(std::optional<uint64_t> id);
  // Ends the change begun: one undo step, and the clipboard, when it changed anything.
  void Finish();
  void ChangeSelected(const Annotation& changed);
  Annotation NewAnnotation(int x, int y) const;
  Annotation Moved(int x, int y) const;
  Annotation Resized(int x, int y) const;
  AnnotationPoint Corner(int x, int y) const;
  AnnotationPoint Centre(int x, int y) const;
  void PlaceText(int x, int y);

  CQuillonCaptureDoc& m_doc;
  CDocumentObserver* m_pOwner;
  AnnotationTextPrompt* m_pPrompt = nullptr;
  AnnotationTool m_tool = AnnotationTool::kSelect;
  uint32_t m_colour = kDefaultAnnotationColour;
  int m_width = kDefaultAnnotationWidth;
  TextFont m_textFont;
  TextAlign m_textAlign = TextAlign::kLeft;

  Gesture m_gesture = Gesture::kNone;
  int m_pressX = 0;
  int m_pressY = 0;
  uint64_t m_id = 0;  // the annotation being drawn, moved or resized
  Annotation m_original;
  AnnotationHandle m_handle = AnnotationHandle::kNone;
  std::optional<uint64_t> m_selected;
  std::vector<Rect> m_damage;
};

}  // namespace quillon
