// SPDX-License-Identifier: MIT
#include "annotations/annotation_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "annotations/redaction.h"

namespace quillon {

namespace {

// Text lines are laid out this wide and cut to their ink afterwards.
constexpr int kTextLayoutWidth = 4096;

// The lowest byte of the colour becomes the first byte of a pixel: 0x0000FF gives 255, 0, 0.
void ColourBytes(uint32_t colour, uint8_t out[3]) {
  out[0] = static_cast<uint8_t>(colour & 0xFF);
  out[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

// A step's number is white on a dark disc and black on a light one.
void NumberColour(const uint8_t disc[3], uint8_t out[3]) {
  // The weights add up to 1000, so luma stays within 0 to 255. A yellow disc (255, 255, 0) gives
  // 225 and a black number, a green one (0, 255, 0) gives 149 and a white number.
  const int luma = (299 * disc[0] + 587 * disc[1] + 114 * disc[2]) / 1000;
  std::fill(out, out + 3, static_cast<uint8_t>(luma > 160 ? 0 : 255));
}

// Ink is on or off, so the colour replaces the pixel without blending. The ink is read relative to
// where, not to the clipped r, so a piece cut by clip still shows the matching part of the text.
void PaintInk(const AnnotationCanvas& canvas, const Rect& clip, const Rect& where,
              const TextPicture& ink, const uint8_t colour[3]) {
  const Rect r = IntersectRect(where, clip);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = canvas.pixels + (static_cast<size_t>(y) * canvas.width + r.left) * 3;
    for (int x = r.left; x < r.right; ++x, p += 3)
      if (ink.Ink(x - where.left, y - where.top)) std::copy(colour, colour + 3, p);
  }
}

// Rows per band of a large shape's footprint.
constexpr int kFootprintBand = 16;

}  // namespace

// The result is also the key under which AnnotationLayer caches ink. Colour is left out of it, so
// recolouring an annotation reuses its ink.
AnnotationText TextToRender(const Annotation& a, int stepNumber) {
  AnnotationText t;
  if (a.kind == AnnotationKind::kText) {
    t.text = a.text;
    t.font = a.font;
    t.width = kTextLayoutWidth;
    t.align = a.align;
  } else if (a.kind == AnnotationKind::kStep) {
    const int radius = StepRadius(a.width);
    t.text = std::to_string(stepNumber);
    t.font.faceName = "Sans";
    t.font.pixelHeight = radius;
    t.font.weight = 700;
    t.width = 2 * radius;
    t.align = TextAlign::kCenter;
  }
  return t;
}

Rect TextInkRect(const AnnotationDrawing& d) {
  if (!d.text || d.text->empty() || d.annotation->points.empty()) return {};
  const AnnotationPoint p = d.placement.ToPicture(d.annotation->points[0]);
  int left = NearestPixel(p.x);
  int top = NearestPixel(p.y);
  // A step's ink is centred on its point, while a text's ink has its top left corner there. Only
  // the point goes through the placement; the ink keeps the size it was rendered in.
  if (d.annotation->kind == AnnotationKind::kStep) {
    left -= d.text->width / 2;
    top -= d.text->height / 2;
  }
  return Rect{left, top, left + d.text->width, top + d.text->height};
}

std::vector<Rect> AnnotationFootprint(const AnnotationDrawing& d, int width, int height) {
  const Annotation& a = *d.annotation;
  const Rect picture{0, 0, width, height};
  Rect box;
  if (a.kind == AnnotationKind::kText) {
    box = TextInkRect(d);
  } else if (a.kind == AnnotationKind::kRedact) {
    box = PictureBox(a, d.placement);
  } else {
    // A frame, a ring or a long line: only the bands its pen crosses (a step's
    // number lies inside its disc).
    return ShapeFootprint(AnnotationShape(a, d.placement), picture, kFootprintBand);
  }
  box = IntersectRect(box, picture);
  if (box.IsEmpty()) return {};
  return {box};
}

Rect AnnotationBounds(const AnnotationDrawing& d) {
  if (d.annotation->kind == AnnotationKind::kText) return TextInkRect(d);
  return ShapeBounds(d.shape ? *d.shape : AnnotationShape(*d.annotation, d.placement));
}

void PaintAnnotation(const AnnotationCanvas& canvas, const Rect& clip, const AnnotationDrawing& d) {
  const Annotation& a = *d.annotation;
  uint8_t colour[3];
  ColourBytes(a.colour, colour);
  switch (a.kind) {
    case AnnotationKind::kText:
      if (d.text) PaintInk(canvas, clip, TextInkRect(d), *d.text, colour);
      return;
    case AnnotationKind::kRedact: {
      // The box is cut to the picture but not to clip, which is passed on separately, so the
      // redaction gets the same box whichever piece is being redrawn.
      const Rect box =
          IntersectRect(PictureBox(a, d.placement), Rect{0, 0, canvas.width, canvas.height});
      if (a.pixelate)
        PixelateRedaction(canvas.pixels, canvas.base, canvas.width, box, clip, a.seed);
      else
        FillRedaction(canvas.pixels, canvas.width, box, clip, colour);
      return;
    }
    default:
      break;
  }
  // Multiplying can only darken, so dark content under a highlighter stays visible.
  const CoverageBlend blend =
      a.kind == AnnotationKind::kHighlighter ? CoverageBlend::kMultiply : CoverageBlend::kPaint;
  if (d.shape)
    FillShape(canvas.pixels, canvas.width, clip, *d.shape, colour, blend);
  else
    FillShape(canvas.pixels, canvas.width, clip, AnnotationShape(a, d.placement), colour, blend);
  // The number goes on after the disc, or the disc would cover it.
  if (a.kind == AnnotationKind::kStep && d.text) {
    uint8_t number[3];
    NumberColour(colour, number);
    PaintInk(canvas, clip, TextInkRect(d), *d.text, number);
  }
}

bool AnnotationHit(const AnnotationDrawing& d, int x, int y, int tolerance) {
  const Annotation& a = *d.annotation;
  // A square of 2 * tolerance + 1 pixels a side: x = 10 with tolerance 3 covers columns 7 to 13,
  // as the right edge is exclusive.
  const Rect around{x - tolerance, y - tolerance, x + tolerance + 1, y + tolerance + 1};
  // Text without ink has an empty rectangle and so is never hit.
  if (a.kind == AnnotationKind::kText) return !IntersectRect(TextInkRect(d), around).IsEmpty();
  if (a.kind == AnnotationKind::kRedact)
    return !IntersectRect(PictureBox(a, d.placement), around).IsEmpty();
  return ShapeTouches(AnnotationShape(a, d.placement), around);
}

}  // namespace quillon
