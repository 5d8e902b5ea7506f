// SPDX-License-Identifier: MIT
#include "annotations/annotation_geometry.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// Turns annotations into shapes built of capsules, boxes, rings and polygons in picture pixels.
// AnnotationShape maps the stored source points through the placement, limits the pen width and
// picks a builder by kind. The box kinds take their corners from PictureBox, which sorts and
// rounds them. The pen width is not scaled by the placement. A capsule with equal ends serves as a
// disc.
void AddCapsule(Shape& shape, AnnotationPoint a, AnnotationPoint b, double r) {
  shape.parts.push_back(CapsuleShape{a.x, a.y, b.x, b.y, r});
}

Shape FrameShape(const Rect& box, int width) {
  Shape shape;
  const double l = box.left, t = box.top, r = box.right, b = box.bottom;
  const double w = width;
  // No hole is left once two pens fill a side: a pen of 3 in a box 6 wide gives one solid box.
  if (2 * width >= box.Width() || 2 * width >= box.Height()) {
    shape.parts.push_back(BoxShape{l, t, r, b});
    return shape;
  }
  shape.parts.push_back(BoxShape{l, t, r, t + w});
  shape.parts.push_back(BoxShape{l, b - w, r, b});
  // The side bars stop at the top and bottom bars, so the four parts do not overlap.
  shape.parts.push_back(BoxShape{l, t + w, l + w, b - w});
  shape.parts.push_back(BoxShape{r - w, t + w, r, b - w});
  return shape;
}

Shape EllipseShape(const Rect& box, int width) {
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  Shape shape;
  // A box 10 wide with a pen of 3 has outer radius 5 and inner radius 2.
  shape.parts.push_back(EllipseRingShape{box.left + a, box.top + b, a, b, a - width, b - width});
  return shape;
}

Shape ArrowShape(AnnotationPoint from, AnnotationPoint to, int width) {
  Shape shape;
  const double r = width / 2.0;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction to divide out, so it becomes a dot.
  if (!(length > 0)) {
    AddCapsule(shape, from, to, r);
    return shape;
  }
  // The head takes at most two thirds of the line.
  const double head = std::min(ArrowHeadLength(width), length * 2 / 3);
  const double ux = dx / length, uy = dy / length;
  const AnnotationPoint base{to.x - ux * head, to.y - uy * head};
  // The shaft ends inside the head, so its round end never pokes out at the tip.
  AddCapsule(shape, from, {to.x - ux * head / 2, to.y - uy * head / 2}, r);
  // From (0, 0) to (60, 0) with width 3 the head is 20 long: its base is at (40, 0), its corners
  // at (40, 10) and (40, -10), and the shaft ends at 50.
  const double half = head / 2;
  shape.parts.push_back(ConvexPolygonShape{{to.x, base.x - uy * half, base.x + uy * half},
                                           {to.y, base.y + ux * half, base.y - ux * half}});
  return shape;
}

}  // namespace

Annotation InSourceCoordinates(Annotation a, const PicturePlacement& placement) {
  for (AnnotationPoint& p : a.points) p = placement.ToSource(p.x, p.y);
  return a;
}

Rect PictureBox(const Annotation& a, const PicturePlacement& placement) {
  if (a.points.size() < 2) return {};
  const AnnotationPoint p = placement.ToPicture(a.points[0]);
  const AnnotationPoint q = placement.ToPicture(a.points[1]);
  // A redaction rounds outwards so that partly covered pixels are hidden too: 10.6 to 20.2 becomes
  // 10 to 21, where the other kinds get 11 to 20.
  const bool outwards = a.kind == AnnotationKind::kRedact;
  int (*low)(double) = outwards ? FloorToPixel : NearestPixel;
  int (*high)(double) = outwards ? CeilToPixel : NearestPixel;
  return Rect{low(std::min(p.x, q.x)), low(std::min(p.y, q.y)), high(std::max(p.x, q.x)),
              high(std::max(p.y, q.y))};
}

int StepRadius(int width) {
  // Width 3 gives radius 15; the limits give 9 and 198.
  return 3 * std::clamp(width, kMinAnnotationWidth, kMaxAnnotationWidth) + 6;
}

double ArrowHeadLength(int width) { return 4.0 * width + 8; }

Shape AnnotationShape(const Annotation& a, const PicturePlacement& placement) {
  // Limited here as well, so a stored width out of range still draws.
  const int width = std::clamp(a.width, kMinAnnotationWidth, kMaxAnnotationWidth);
  std::vector<AnnotationPoint> points;
  points.reserve(a.points.size());
  for (const AnnotationPoint& p : a.points) points.push_back(placement.ToPicture(p));
  Shape shape;
  if (points.empty()) return shape;
  switch (a.kind) {
    case AnnotationKind::kRectangle:
      return FrameShape(PictureBox(a, placement), width);
    case AnnotationKind::kEllipse:
      return EllipseShape(PictureBox(a, placement), width);
    case AnnotationKind::kRedact: {
      const Rect box = PictureBox(a, placement);
      shape.parts.push_back(BoxShape{static_cast<double>(box.left), static_cast<double>(box.top),
                                     static_cast<double>(box.right),
                                     static_cast<double>(box.bottom)});
      return shape;
    }
    case AnnotationKind::kLine:
      if (points.size() >= 2) AddCapsule(shape, points[0], points[1], width / 2.0);
      return shape;
    case AnnotationKind::kArrow:
      if (points.size() >= 2) return ArrowShape(points[0], points[1], width);
      return shape;
    case AnnotationKind::kPen:
    case AnnotationKind::kHighlighter: {
      const double r =
          (a.kind == AnnotationKind::kHighlighter ? width + kHighlighterExtraWidth : width) / 2.0;
      // This disc makes a stroke of a single point visible, as the loop adds nothing for it.
      AddCapsule(shape, points[0], points[0], r);
      for (size_t i = 1; i < points.size(); ++i) AddCapsule(shape, points[i - 1], points[i], r);
      return shape;
    }
    case AnnotationKind::kStep:
      AddCapsule(shape, points[0], points[0], StepRadius(width));
      return shape;
    case AnnotationKind::kText:
      // Text gets no parts here, so its shape is as empty as that of an annotation without points.
      return shape;
  }
  return shape;
}

}  // namespace quillon
