// SPDX-License-Identifier: MIT
#include "annotations/coverage_raster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/test_support.h"

namespace quillon::test {
namespace {

// A shape of a few random parts of every kind, somewhere around a w x h picture.
Shape RandomShape(std::mt19937& random, int w, int h) {
  // Positions reach ten pixels past every edge of the picture, so parts get cut by the border or
  // miss the picture altogether.
  std::uniform_real_distribution<double> x(-10, w + 10), y(-10, h + 10), r(0.2, 9);
  Shape shape;
  const int parts = std::uniform_int_distribution<int>(1, 4)(random);
  for (int i = 0; i < parts; ++i) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        // The corners are drawn independently, so a box may arrive with its second x or y below
        // its first. Both routines under test must agree on such boxes too.
        shape.parts.push_back(BoxShape{x(random), y(random), x(random), y(random)});
        break;
      case 1: {
        const double a = r(random) * 3, b = r(random) * 3;
        // The last two values may drop to zero or below: r of 1 gives a = 3, and taking away 5
        // leaves -2. Small rings therefore also exercise ellipses without a usable hole.
        shape.parts.push_back(
            EllipseRingShape{x(random), y(random), a, b, a - r(random), b - r(random)});
        break;
      }
      case 2:
        shape.parts.push_back(CapsuleShape{x(random), y(random), x(random), y(random), r(random)});
        break;
      default:
        shape.parts.push_back(ConvexPolygonShape{{x(random), x(random) + 15, x(random)},
                                                 {y(random), y(random), y(random) + 15}});
        break;
    }
  }
  return shape;
}

TEST(CoverageRasterTest, CountingSpansGivesTheCoverageOfTestingEverySample) {
  // The fixed seed repeats the same shapes on each run, so the shape number in a failure message
  // can be found again.
  std::mt19937 random(7);
  for (const auto& [w, h] : {std::pair{37, 29}, std::pair{1, 13}, std::pair{61, 3}}) {
    for (int n = 0; n < 60; ++n) {
      const Shape shape = RandomShape(random, w, h);
      std::vector<uint8_t> fast(w), reference(w);
      for (int y = 0; y < h; ++y) {
        RowCoverage(shape, y, 0, w, fast.data());
        RowCoverageReference(shape, y, 0, w, reference.data());
        ASSERT_EQ(fast, reference) << w << "x" << h << " shape " << n << " row " << y;
      }
      // A part of a row counts the same samples as the whole row there.
      std::vector<uint8_t> part(w / 2 + 1);
      // For w = 37 this asks for columns 12 to 30, a stretch of 19 pixels that starts and ends
      // inside the row. The result starts at index 0 of part, hence the shift by w / 3 when
      // comparing.
      RowCoverage(shape, h / 2, w / 3, w / 3 + static_cast<int>(part.size()), part.data());
      RowCoverage(shape, h / 2, 0, w, fast.data());
      for (size_t i = 0; i < part.size() && w / 3 + i < fast.size(); ++i)
        EXPECT_EQ(part[i], fast[w / 3 + i]);
    }
  }
}

TEST(CoverageRasterTest, OverlappingPartsCoverAPixelOnce) {
  Shape twice;
  // On row 1 the boxes share columns 4 to 7 and the capsule lies within their union. Adding up the
  // parts would count those samples repeatedly and exceed 16, the value of a fully covered pixel.
  twice.parts = {BoxShape{2, 0, 8, 4}, BoxShape{4, 0, 10, 4}, CapsuleShape{5, 2, 6, 2, 1.5}};
  std::vector<uint8_t> coverage(12);
  RowCoverage(twice, 1, 0, 12, coverage.data());
  EXPECT_EQ(coverage, (std::vector<uint8_t>{0, 0, 16, 16, 16, 16, 16, 16, 16, 16, 0, 0}));
}

TEST(CoverageRasterTest, FullCoverageGivesExactlyTheColourAndNoneLeavesThePixel) {
  RgbBuffer picture = RandomPicture(9, 7, 3);
  const std::vector<uint8_t> before = PixelsOf(picture);
  Shape box;
  box.parts.push_back(BoxShape{2, 2, 5, 4});
  const uint8_t red[3] = {255, 0, 0};
  FillShape(picture.data(), 9, Rect{0, 0, 9, 7}, box, red, CoverageBlend::kPaint);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      // Rows are packed with three bytes per pixel: pixel (2, 2) starts at (2 * 9 + 2) * 3 = 60.
      const size_t at = (static_cast<size_t>(y) * 9 + x) * 3;
      const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(picture.data()[at + k], inside ? red[k] : before[at + k]) << x << "," << y;
    }
}

TEST(CoverageRasterTest, TheHighlighterMultipliesAndTheClipKeepsOutside) {
  RgbBuffer picture = SolidPicture(6, 2, 200, 100, 50);
  Shape all;
  all.parts.push_back(BoxShape{0, 0, 6, 2});
  const uint8_t yellow[3] = {255, 255, 0};
  // The box spans all six columns but the clip ends before column 3. Inside it, 255 keeps a
  // channel as it is and 0 clears it, so 200, 100, 50 becomes 200, 100, 0.
  FillShape(picture.data(), 6, Rect{0, 0, 3, 2}, all, yellow, CoverageBlend::kMultiply);
  EXPECT_EQ(picture.row(0)[0], 200);
  EXPECT_EQ(picture.row(0)[1], 100);
  EXPECT_EQ(picture.row(0)[2], 0);
  EXPECT_EQ(picture.row(1)[3 * 3 + 2], 50);  // outside the clip
}

}  // namespace
}  // namespace quillon::test
