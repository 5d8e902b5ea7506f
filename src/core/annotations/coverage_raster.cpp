// SPDX-License-Identifier: MIT
#include "annotations/coverage_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quillon {

namespace {

// Turns shapes made of boxes, ellipse rings, capsules and convex polygons into per-pixel coverage
// and blends a colour with it. Each sample row is cut with the parts into spans, which ShapeSpans
// sorts and merges; RowCoverageInto counts the samples inside them for each pixel, and FillShape
// and ShapeTouches use those counts. ShapeBounds and ShapeFootprint tell beforehand which pixels
// can change. Spans are half-open, so a sample on an edge shared by two spans belongs to one of
// them only. No state is kept between calls.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The position of sample column k (sample rows alike).
double SampleAt(int64_t k) { return (static_cast<double>(k) + 0.5) / kSamplesPerAxis; }

// The first sample column at or right of x: the smallest k with SampleAt(k) >= x.
// The estimate is corrected by the very comparison the reference makes, so the
// two forms never disagree on a sample that lies on a span's end.
int64_t FirstSampleFrom(double x, int64_t lo, int64_t hi) {
  // Both early returns come before the cast to an integer, so infinite, NaN or far-off values
  // never reach it.
  if (!(x > SampleAt(lo))) return lo;
  if (x > SampleAt(hi)) return hi + 1;
  // With 4 samples per axis, x = 1.0 gives ceil(3.5) = 4: sample 4 lies at 1.125, sample 3 still
  // at 0.875.
  auto k = static_cast<int64_t>(std::ceil(x * kSamplesPerAxis - 0.5));
  k = std::clamp(k, lo, hi);
  while (k < hi && SampleAt(k) < x) ++k;
  while (k > lo && SampleAt(k - 1) >= x) --k;
  return k;
}

void AddSpan(std::vector<Span>& spans, double x0, double x1) {
  if (!(x1 > x0)) return;  // also drops NaN
  spans.push_back(Span{x0, x1});
}

void PartSpans(const BoxShape& box, double y, std::vector<Span>& spans) {
  if (y >= box.y0 && y < box.y1) AddSpan(spans, box.x0, box.x1);
}

void PartSpans(const EllipseRingShape& e, double y, std::vector<Span>& spans) {
  if (!(e.a > 0) || !(e.b > 0)) return;
  const double dy = (y - e.cy) / e.b;
  if (!(dy * dy < 1)) return;
  const double outer = e.a * std::sqrt(1 - dy * dy);
  // A row that crosses the hole gives two spans, a row above or below it one. With a = b = 10 and
  // an inner radius of 8, the row 6 away from the centre has outer 8 and inner about 5.29, so only
  // the stretches between those two are inked.
  if (e.innerA > 0 && e.innerB > 0) {
    const double di = (y - e.cy) / e.innerB;
    if (di * di < 1) {
      const double inner = e.innerA * std::sqrt(1 - di * di);
      AddSpan(spans, e.cx - outer, e.cx - inner);
      AddSpan(spans, e.cx + inner, e.cx + outer);
      return;
    }
  }
  AddSpan(spans, e.cx - outer, e.cx + outer);
}

// The x range of the points on height y that satisfy lo <= a x + c <= hi.
void Restrict(double a, double c, double lo, double hi, double& from, double& to) {
  // With a = 0 the condition does not depend on x: it either leaves the range as it is or empties
  // it.
  if (a == 0) {
    if (c < lo || c > hi) to = -kInf;
    return;
  }
  double x0 = (lo - c) / a;
  double x1 = (hi - c) / a;
  if (x0 > x1) std::swap(x0, x1);
  from = std::max(from, x0);
  to = std::min(to, x1);
}

void DiscSpan(double cx, double cy, double r, double y, std::vector<Span>& spans) {
  const double dy = y - cy;
  const double h2 = r * r - dy * dy;
  if (!(h2 > 0)) return;
  const double h = std::sqrt(h2);
  AddSpan(spans, cx - h, cx + h);
}

void PartSpans(const CapsuleShape& c, double y, std::vector<Span>& spans) {
  if (!(c.r > 0)) return;
  DiscSpan(c.x0, c.y0, c.r, y, spans);
  DiscSpan(c.x1, c.y1, c.r, y, spans);
  const double dx = c.x1 - c.x0;
  const double dy = c.y1 - c.y0;
  const double length2 = dx * dx + dy * dy;
  if (!(length2 > 0)) return;
  // The body: the projection onto the segment lies on it, and the distance
  // from the line is below r. Both are linear in x.
  const double length = std::sqrt(length2);
  const double ry = y - c.y0;
  double from = -kInf;
  double to = kInf;
  // The first condition bounds the dot product with the segment, the second the cross product.
  // From (0, 0) to (10, 0) with r = 2, the row y = 1 gets 0 to 10 from the first, and the second
  // finds -10 within -20 to 20 and changes nothing; at y = 3 it finds -30 and empties the range.
  Restrict(dx, ry * dy - c.x0 * dx, 0, length2, from, to);
  Restrict(dy, -ry * dx - c.x0 * dy, -c.r * length, c.r * length, from, to);
  if (from < to) AddSpan(spans, from, to);
}

void PartSpans(const ConvexPolygonShape& p, double y, std::vector<Span>& spans) {
  const size_t n = std::min(p.xs.size(), p.ys.size());
  double from = kInf;
  double to = -kInf;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double ya = p.ys[i], yb = p.ys[j];
    // A level edge meets neither half of this test, so yb - ya is never 0 in the division below.
    if (!((y >= ya && y < yb) || (y >= yb && y < ya))) continue;
    const double x = p.xs[i] + (y - ya) * (p.xs[j] - p.xs[i]) / (yb - ya);
    from = std::min(from, x);
    to = std::max(to, x);
  }
  // When no edge crosses the row, from is still above to and AddSpan drops the pair.
  AddSpan(spans, from, to);
}

struct PartBox {
  double x0, y0, x1, y1;
};

PartBox BoundsOf(const BoxShape& b) { return {b.x0, b.y0, b.x1, b.y1}; }
PartBox BoundsOf(const EllipseRingShape& e) {
  return {e.cx - e.a, e.cy - e.b, e.cx + e.a, e.cy + e.b};
}
PartBox BoundsOf(const CapsuleShape& c) {
  return {std::min(c.x0, c.x1) - c.r, std::min(c.y0, c.y1) - c.r, std::max(c.x0, c.x1) + c.r,
          std::max(c.y0, c.y1) + c.r};
}
PartBox BoundsOf(const ConvexPolygonShape& p) {
  if (p.xs.empty() || p.ys.empty()) return {0, 0, 0, 0};
  const auto [x0, x1] = std::minmax_element(p.xs.begin(), p.xs.end());
  const auto [y0, y1] = std::minmax_element(p.ys.begin(), p.ys.end());
  return {*x0, *y0, *x1, *y1};
}

double Limited(double v) {
  // Keeps the casts to int in range, with room left for the extra pixel ShapeBounds adds.
  constexpr double kLimit = 1 << 28;
  return std::isnan(v) ? 0 : std::clamp(v, -kLimit, kLimit);
}

}  // namespace

int FloorToPixel(double v) { return static_cast<int>(std::floor(Limited(v))); }
int CeilToPixel(double v) { return static_cast<int>(std::ceil(Limited(v))); }
// Halves go up whatever the sign: 2.5 becomes 3 and -2.5 becomes -2.
int NearestPixel(double v) { return static_cast<int>(std::floor(Limited(v) + 0.5)); }

Rect ShapeBounds(const Shape& shape) {
  Rect bounds;
  bool any = false;
  for (const ShapePart& part : shape.parts) {
    const PartBox b = std::visit([](const auto& p) { return BoundsOf(p); }, part);
    // Parts without width or height are left out, since the extra pixels added below would give
    // them an area.
    if (!(b.x1 > b.x0) || !(b.y1 > b.y0)) continue;
    // One pixel more on every side: a sample on a pixel's far edge still counts.
    const Rect r{FloorToPixel(b.x0) - 1, FloorToPixel(b.y0) - 1, CeilToPixel(b.x1) + 1,
                 CeilToPixel(b.y1) + 1};
    if (!any) {
      bounds = r;
      any = true;
    } else {
      bounds = Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                    std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
  }
  return bounds;
}

std::vector<Rect> ShapeFootprint(const Shape& shape, const Rect& clip, int bandRows) {
  // A few parts (a frame's sides, an arrow's shaft and head) each on their
  // own; a stroke of many pieces as one.
  constexpr size_t kFewParts = 8;
  if (shape.parts.size() > 1 && shape.parts.size() <= kFewParts) {
    std::vector<Rect> rects;
    for (const ShapePart& part : shape.parts) {
      // The shape passed on has a single part, so the recursion ends after one level.
      const std::vector<Rect> own = ShapeFootprint(Shape{{part}}, clip, bandRows);
      rects.insert(rects.end(), own.begin(), own.end());
    }
    return rects;
  }
  // Below this many pixels the box itself is cheaper than working out bands.
  constexpr int64_t kSmallShape = 128 * 128;
  const Rect all = ShapeBounds(shape);
  const Rect bounds = IntersectRect(all, clip);
  // A shape without parts leaves here, before parts.front() is read.
  if (bounds.IsEmpty()) return {};
  if (int64_t{bounds.Width()} * bounds.Height() <= kSmallShape || bandRows < 1 ||
      std::holds_alternative<BoxShape>(shape.parts.front()))
    return {bounds};
  std::vector<Rect> rects;
  std::vector<Span> row, band;
  for (int top = bounds.top; top < bounds.bottom; top += bandRows) {
    const int bottom = std::min(bounds.bottom, top + bandRows);
    band.clear();
    // These are the same sample rows RowCoverageInto uses, so each span that gets drawn is seen
    // here too.
    for (int64_t k = int64_t{top} * kSamplesPerAxis; k < int64_t{bottom} * kSamplesPerAxis; ++k) {
      ShapeSpans(shape, SampleAt(k), row);
      band.insert(band.end(), row.begin(), row.end());
    }
    std::sort(band.begin(), band.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    for (size_t i = 0; i < band.size();) {
      double x1 = band[i].x1;
      size_t j = i + 1;
      // Pieces a few pixels apart are repainted as one.
      while (j < band.size() && band[j].x0 <= x1 + 4) x1 = std::max(x1, band[j++].x1);
      // Rectangles of one band do not overlap, since separate pieces lie more than 4 pixels apart:
      // one ending at 10.5 and one starting at 15 give the edges 12 and 14.
      const Rect r{std::max(FloorToPixel(band[i].x0) - 1, bounds.left), top,
                   std::min(CeilToPixel(x1) + 1, bounds.right), bottom};
      if (!r.IsEmpty()) rects.push_back(r);
      i = j;
    }
  }
  return rects;
}

void ShapeSpans(const Shape& shape, double y, std::vector<Span>& spans) {
  spans.clear();
  for (const ShapePart& part : shape.parts)
    std::visit([&](const auto& p) { PartSpans(p, y, spans); }, part);
  // Leaving early also matters for an empty list, which resize(out + 1) would grow by a false
  // span.
  if (spans.size() < 2) return;
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  // Merging keeps a sample that lies in two parts, such as a capsule's disc and its body, from
  // being counted twice.
  size_t out = 0;
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].x0 <= spans[out].x1)
      spans[out].x1 = std::max(spans[out].x1, spans[i].x1);
    else
      spans[++out] = spans[i];
  }
  spans.resize(out + 1);
}

void RowCoverage(const Shape& shape, int y, int left, int right, uint8_t* coverage) {
  std::vector<Span> spans;
  RowCoverageInto(shape, y, left, right, coverage, spans);
}

// The buffer needs right - left entries. left must not be negative, because the divisions below
// round towards zero and would put sample -1 into pixel 0; FillShape relies on its clip for this,
// and ShapeTouches cuts its area at 0.
void RowCoverageInto(const Shape& shape, int y, int left, int right, uint8_t* coverage,
                     std::vector<Span>& spans) {
  if (right <= left) return;
  std::memset(coverage, 0, static_cast<size_t>(right - left));
  const int64_t first = int64_t{left} * kSamplesPerAxis;
  const int64_t last = int64_t{right} * kSamplesPerAxis - 1;
  for (int j = 0; j < kSamplesPerAxis; ++j) {
    ShapeSpans(shape, SampleAt(int64_t{y} * kSamplesPerAxis + j), spans);
    for (const Span& s : spans) {
      const int64_t k0 = FirstSampleFrom(s.x0, first, last);
      const int64_t k1 = FirstSampleFrom(s.x1, first, last);  // first sample past the span
      if (k1 <= k0) continue;
      const int64_t p0 = k0 / kSamplesPerAxis;
      const int64_t p1 = (k1 - 1) / kSamplesPerAxis;
      if (p0 == p1) {
        coverage[p0 - left] = static_cast<uint8_t>(coverage[p0 - left] + (k1 - k0));
        continue;
      }
      // With 4 samples per axis and left = 0, a span from 0.5 to 2.25 covers samples 2 to 8: pixel
      // 0 gets 2, pixel 1 all 4 and pixel 2 gets 1.
      coverage[p0 - left] =
          static_cast<uint8_t>(coverage[p0 - left] + (p0 + 1) * kSamplesPerAxis - k0);
      for (int64_t p = p0 + 1; p < p1; ++p)
        coverage[p - left] = static_cast<uint8_t>(coverage[p - left] + kSamplesPerAxis);
      coverage[p1 - left] = static_cast<uint8_t>(coverage[p1 - left] + k1 - p1 * kSamplesPerAxis);
    }
  }
}

// Tests each sample against the spans directly, without the index arithmetic of RowCoverageInto,
// whose counts have to match these.
void RowCoverageReference(const Shape& shape, int y, int left, int right, uint8_t* coverage) {
  std::vector<Span> spans;
  for (int x = left; x < right; ++x) coverage[x - left] = 0;
  for (int j = 0; j < kSamplesPerAxis; ++j) {
    ShapeSpans(shape, SampleAt(int64_t{y} * kSamplesPerAxis + j), spans);
    for (int x = left; x < right; ++x) {
      for (int i = 0; i < kSamplesPerAxis; ++i) {
        const double sx = SampleAt(int64_t{x} * kSamplesPerAxis + i);
        for (const Span& s : spans) {
          if (sx >= s.x0 && sx < s.x1) {
            ++coverage[x - left];
            break;
          }
        }
      }
    }
  }
}

void FillShape(uint8_t* picture, int width, const Rect& clip, const Shape& shape,
               const uint8_t colour[3], CoverageBlend blend) {
  const Rect b = ShapeBounds(shape);
  const int left = std::max(clip.left, b.left);
  const int right = std::min(clip.right, b.right);
  const int top = std::max(clip.top, b.top);
  const int bottom = std::min(clip.bottom, b.bottom);
  if (right <= left || bottom <= top) return;
  std::vector<uint8_t> coverage(static_cast<size_t>(right - left));
  std::vector<Span> spans;
  for (int y = top; y < bottom; ++y) {
    RowCoverageInto(shape, y, left, right, coverage.data(), spans);
    uint8_t* p = picture + (static_cast<size_t>(y) * width + left) * 3;
    for (int x = 0; x < right - left; ++x, p += 3) {
      const unsigned c = coverage[x];
      if (c == 0) continue;
      for (int k = 0; k < 3; ++k) {
        const unsigned ink =
            blend == CoverageBlend::kPaint ? colour[k] : (p[k] * unsigned{colour[k]} + 127) / 255;
        // The shift divides by 16, so it needs a kFullCoverage of 16; the 8 rounds. Painting 255
        // over 100 with coverage 8 gives (2040 + 800 + 8) >> 4 = 178, and full coverage gives
        // exactly the ink.
        p[k] = static_cast<uint8_t>((ink * c + p[k] * (kFullCoverage - c) + 8) >> 4);
      }
    }
  }
}

bool ShapeTouches(const Shape& shape, const Rect& area) {
  // Nothing is drawn left of or above the picture.
  const Rect r{std::max(area.left, 0), std::max(area.top, 0), area.right, area.bottom};
  if (r.IsEmpty()) return false;
  std::vector<uint8_t> coverage(static_cast<size_t>(r.Width()));
  std::vector<Span> spans;
  // The test uses the same coverage as drawing, so the hollow inside a ring is not touched unless
  // the area reaches the ring itself.
  for (int y = r.top; y < r.bottom; ++y) {
    RowCoverageInto(shape, y, r.left, r.right, coverage.data(), spans);
    if (std::any_of(coverage.begin(), coverage.end(), [](uint8_t c) { return c != 0; }))
      return true;
  }
  return false;
}

}  // namespace quillon
