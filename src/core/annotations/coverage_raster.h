// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/rect.h"

namespace quillon {

// Shapes are drawn with 4 x 4 samples per pixel: a pixel's coverage is the
// number of its samples inside the shape, 0 to 16. Sample (i, j) of pixel
// (x, y) lies at (x + (i + 0.5) / 4, y + (j + 0.5) / 4). All coordinates are
// in pixels of the picture drawn on.
inline constexpr int kSamplesPerAxis = 4;
inline constexpr int kFullCoverage = kSamplesPerAxis * kSamplesPerAxis;

// A coordinate as a pixel edge: rounded down, up or to the nearest (halves
// up). Far-away values stop at +/-2^28, far outside any picture, and a value
// that is not a number counts as 0, so the conversion is always defined.
int FloorToPixel(double v);
int CeilToPixel(double v);
int NearestPixel(double v);

// The part of a shape on one sample row: x0 <= x < x1.
struct Span {
  double x0 = 0;
  double x1 = 0;
};

// x0 <= x < x1, y0 <= y < y1.
struct BoxShape {
  double x0, y0, x1, y1;
};
// The ring between an ellipse (centre, semi-axes a and b) and the ellipse of
// semi-axes innerA and innerB inside it; no hole when either is not positive.
struct EllipseRingShape {
  double cx, cy, a, b, innerA, innerB;
};
// Every point closer than r to the segment from (x0, y0) to (x1, y1): a line
// with round ends, or a disc when the two ends are the same.
struct CapsuleShape {
  double x0, y0, x1, y1, r;
};
// A convex polygon given by its corners in order.
struct ConvexPolygonShape {
  std::vector<double> xs;
  std::vector<double> ys;
};
using ShapePart = std::variant<BoxShape, EllipseRingShape, CapsuleShape, ConvexPolygonShape>;

// A shape is the union of its parts: where parts overlap a pixel is covered
// once, so a translucent stroke never darkens where its pieces meet.
struct Shape {
  std::vector<ShapePart> parts;
};

// The pixels a shape may cover (every sample inside the shape lies in it).
Rect ShapeBounds(const Shape& shape);

// The pixels a shape may cover inside `clip`, as rectangles: for a large shape
// one or a few per band of `bandRows` rows, holding that band's spans, so a
// thin ring or a long diagonal line does not claim the whole box it lies in.
std::vector<Rect> ShapeFootprint(const Shape& shape, const Rect& clip, int bandRows);

// The merged, sorted spans of the shape on the sample row at height y.
void ShapeSpans(const Shape& shape, double y, std::vector<Span>& spans);

// The coverage (0..16) of pixels left..right-1 of row y, written to
// coverage[0 .. right-left). The fast form counts samples per span; the
// reference tests every sample on its own. Both give the same bytes.
void RowCoverage(const Shape& shape, int y, int left, int right, uint8_t* coverage);
void RowCoverageReference(const Shape& shape, int y, int left, int right, uint8_t* coverage);
// RowCoverage with the caller's room for the spans, kept from row to row.
void RowCoverageInto(const Shape& shape, int y, int left, int right, uint8_t* coverage,
                     std::vector<Span>& spans);

// How covered pixels take the colour: painted over (each channel becomes
// (colour x c + old x (16 - c) + 8) >> 4 for coverage c, so full coverage
// gives exactly the colour), or multiplied like a highlighter pen (the colour
// used is old x colour / 255, rounded).
enum class CoverageBlend { kPaint, kMultiply };

// Draws the shape in the colour (R, G, B) onto the RGB picture, only inside
// clip (which lies inside the picture).
void FillShape(uint8_t* picture, int width, const Rect& clip, const Shape& shape,
               const uint8_t colour[3], CoverageBlend blend);

// True when the shape covers any sample of the pixels in r.
bool ShapeTouches(const Shape& shape, const Rect& r);

}  // namespace quillon
