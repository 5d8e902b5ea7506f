// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "annotations/annotation.h"
#include "annotations/annotation_geometry.h"
#include "platform/rect.h"
#include "platform/text_rasterizer.h"

namespace quillon {

// The finished picture annotations are drawn on, and the same picture before
// any annotation (a pixelated redaction reads its blocks from there).
struct AnnotationCanvas {
  uint8_t* pixels = nullptr;
  const uint8_t* base = nullptr;
  int width = 0;
  int height = 0;
};

// How one annotation is drawn: its record, where the source lies in the
// picture, its number (steps count from 1 in list order) and the ink of its
// text or number, drawn beforehand by the text rasterizer (may be null).
struct AnnotationDrawing {
  const Annotation* annotation = nullptr;
  PicturePlacement placement;
  const TextPicture* text = nullptr;
  // The annotation's shape made beforehand (AnnotationShape), for drawing it
  // in many pieces; made on each use when null.
  const Shape* shape = nullptr;
};

// The text rasterizer's input for an annotation's text, or for the number of
// a step marker (a bold number centred on the disc).
struct AnnotationText {
  std::string text;
  TextFont font;
  int width = 0;  // the line width to lay the text out in
  TextAlign align = TextAlign::kLeft;
  bool operator==(const AnnotationText&) const = default;
};
// Nothing to render for the other kinds (empty text).
AnnotationText TextToRender(const Annotation& a, int stepNumber);

// Where the annotation's text ink lies in the picture (empty without ink).
Rect TextInkRect(const AnnotationDrawing& d);

// The pixels the annotation may change on a picture of width x height: a few
// rectangles (a frame's four sides), none when it draws nothing there.
std::vector<Rect> AnnotationFootprint(const AnnotationDrawing& d, int width, int height);
// A rectangle holding every pixel the annotation may change, not clipped.
Rect AnnotationBounds(const AnnotationDrawing& d);

// Draws the annotation, only inside clip (which lies inside the picture). The
// pixels drawn depend only on the annotation, the picture below it and, for a
// pixelated redaction, the base picture; never on clip.
void PaintAnnotation(const AnnotationCanvas& canvas, const Rect& clip, const AnnotationDrawing& d);

// True when the annotation's ink (or, for text, a redaction and a step, its
// area) comes within `tolerance` pixels of picture point (x, y).
bool AnnotationHit(const AnnotationDrawing& d, int x, int y, int tolerance);

}  // namespace quillon
