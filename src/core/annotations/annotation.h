// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_rasterizer.h"

namespace quillon {

// What an annotation draws. Stored numbers: new kinds go at the end.
enum class AnnotationKind : int {
  kRectangle = 0,    // a frame inside the box, `width` pixels thick
  kEllipse = 1,      // an ellipse ring inside the box
  kLine = 2,         // from the first point to the second, round ends
  kArrow = 3,        // a line with a filled head at the second point
  kPen = 4,          // a freehand stroke through every point
  kHighlighter = 5,  // a freehand stroke that multiplies the picture by its colour
  kText = 6,         // the text's first line starts at the first point (top left)
  kStep = 7,         // a disc centred on the first point with its number
  kRedact = 8,       // the box filled with the colour, or pixelated
};

// A point in source-picture coordinates: the picture as captured, before it
// is resized or shadowed, so an annotation stays on what it marks whatever
// the settings do to the picture.
struct AnnotationPoint {
  double x = 0;
  double y = 0;
  bool operator==(const AnnotationPoint&) const = default;
};

// One annotation on the document. Boxes (rectangle, ellipse, redaction) are
// the two corners points[0] and points[1] in any order.
struct Annotation {
  AnnotationKind kind = AnnotationKind::kRectangle;
  uint32_t colour = 0x0000FF;  // 0x00BBGGRR, as "BackColor"
  int width = 3;               // the pen in pixels; a step's size follows it
  std::vector<AnnotationPoint> points;
  std::string text;                    // kText
  TextFont font;                       // kText
  TextAlign align = TextAlign::kLeft;  // kText: how its lines line up
  bool pixelate = false;               // kRedact: blocks instead of a solid fill
  uint32_t seed = 0;                   // kRedact with pixelate: the blocks' noise
  uint64_t id = 0;                     // given by the layer; unique on a document

  bool IsBox() const {
    return kind == AnnotationKind::kRectangle || kind == AnnotationKind::kEllipse ||
           kind == AnnotationKind::kRedact;
  }
  bool IsStroke() const {
    return kind == AnnotationKind::kPen || kind == AnnotationKind::kHighlighter;
  }
  bool IsSegment() const { return kind == AnnotationKind::kLine || kind == AnnotationKind::kArrow; }
  bool operator==(const Annotation&) const = default;
};

// The pen and the text a new annotation starts with.
inline constexpr int kMinAnnotationWidth = 1;
inline constexpr int kMaxAnnotationWidth = 64;
inline constexpr int kDefaultAnnotationWidth = 3;
inline constexpr uint32_t kDefaultAnnotationColour = 0x0000FF;  // red
inline constexpr uint32_t kDefaultRedactColour = 0x000000;      // black
// A text annotation's character height per pixel of pen width.
inline constexpr int kTextHeightPerWidth = 8;

}  // namespace quillon
