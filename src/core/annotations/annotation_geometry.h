// SPDX-License-Identifier: MIT
#pragma once

#include "annotations/annotation.h"
#include "annotations/coverage_raster.h"
#include "platform/rect.h"

namespace quillon {

// Where the source picture lies in the finished picture: resizing scales it,
// the drop shadow moves it right and down. Annotations are kept in source
// coordinates and drawn through this, so they stay on what they mark.
struct PicturePlacement {
  double scaleX = 1;
  double scaleY = 1;
  double offsetX = 0;
  double offsetY = 0;

  AnnotationPoint ToPicture(AnnotationPoint p) const {
    return {p.x * scaleX + offsetX, p.y * scaleY + offsetY};
  }
  AnnotationPoint ToSource(double x, double y) const {
    return {(x - offsetX) / scaleX, (y - offsetY) / scaleY};
  }
  bool operator==(const PicturePlacement&) const = default;
};

// The annotation with its points given in finished-picture pixels moved to
// the source coordinates it is kept in.
Annotation InSourceCoordinates(Annotation a, const PicturePlacement& placement);

// A box annotation's box in the finished picture: the corners rounded to the
// nearest pixel edge; a redaction's box rounded outwards, so a resized picture
// never shows a sliver of what it hides.
Rect PictureBox(const Annotation& a, const PicturePlacement& placement);

// The disc of a step marker: its radius for a pen width.
int StepRadius(int width);
// A highlighter draws this much wider than its pen width.
inline constexpr int kHighlighterExtraWidth = 12;
// The arrow's head: its length along the line for a pen width (it is as wide
// as it is long), shortened on a line too short for it.
double ArrowHeadLength(int width);

// What the annotation's pen covers in the finished picture. Text has no shape
// (its ink comes from the text rasterizer); a redaction's shape is its box.
Shape AnnotationShape(const Annotation& a, const PicturePlacement& placement);

}  // namespace quillon
