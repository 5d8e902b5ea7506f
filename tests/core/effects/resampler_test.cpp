// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/resampler.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Computes target sizes, builds the per-output weight lists and resamples small pictures, checking
// each against values worked out by hand or against a simple rule such as "a solid picture stays
// solid". The size comes first, from a type and its limits; a filter then decides which inputs an
// output pixel blends and how strongly. Some tests call reference::Resample directly, others go
// through ResizePicture, and the box enlargement test demands identical bytes from both. Output u
// is centred on input u / scale, which is where the expected weights and edge effects come from.
TEST(ResizeTargetSize, FollowsTheFiveTypes) {
  const struct {
    // Upper-case W and H are the source size, lower-case w and h the expected one. For 1024x768
    // with limits 320 and 200 the ratios are 0.3125 and 0.2604; the smaller one wins, and 1024 x
    // 200 / 768 = 266.67 is cut to 266. Types 1 to 3 only shrink, so 300x900 limited to width 320
    // stays as it is.
    int W, H, type, percent, maxW, maxH, w, h;
  } cases[] = {
      {801, 601, 0, 50, 0, 0, 400, 300},  // truncation
      {801, 601, 0, 100, 0, 0, 801, 601},
      {100, 100, 0, 29, 0, 0, 28, 28},    // 29 x 0.01 x 100 is just below 29
      {100, 50, 0, 250, 0, 0, 250, 125},  // enlarging
      {1024, 768, 1, 0, 320, 0, 320, 240},
      {300, 900, 1, 0, 320, 0, 300, 900},
      {1024, 768, 2, 0, 0, 200, 266, 200},
      {300, 100, 2, 0, 0, 200, 300, 100},
      {1024, 768, 3, 0, 320, 200, 266, 200},  // both ratios from the source
      {1024, 768, 3, 0, 2000, 200, 266, 200},
      {1024, 768, 3, 0, 320, 2000, 320, 240},
      {100, 100, 4, 0, 320, 200, 320, 200},
      {100, 100, 5, 50, 320, 200, 100, 100},  // unknown type
      {100, 100, -1, 50, 320, 200, 100, 100},
      {1024, 768, 1, 0, -5, 0, 1024, 768},  // unsigned: -5 is larger than any width
  };
  for (const auto& c : cases) {
    const ResizeTarget t = ResizeTargetSize(c.W, c.H, c.type, c.percent, c.maxW, c.maxH);
    EXPECT_EQ(t.width, c.w) << c.W << "x" << c.H << " type " << c.type;
    EXPECT_EQ(t.height, c.h) << c.W << "x" << c.H << " type " << c.type;
  }
}

TEST(ResizeTargetSize, NothingOrLessKeepsTheSourceSize) {
  const struct {
    // A side that would come out as 0 counts as no size at all. One percent of 64 is 0.64, cut to
    // 0, and fitting 64x48 into 1x1 leaves a height of 0.75, also cut to 0, so both cases keep
    // 64x48.
    int type, percent, maxW, maxH;
  } cases[] = {{0, 0, 0, 0}, {0, -20, 0, 0}, {0, 1, 0, 0},  {4, 0, 0, 200}, {4, 0, 320, -1},
               {1, 0, 0, 0}, {2, 0, 0, 0},   {3, 0, 0, 10}, {3, 0, 1, 1}};
  for (const auto& c : cases) {
    const ResizeTarget t = ResizeTargetSize(64, 48, c.type, c.percent, c.maxW, c.maxH);
    EXPECT_EQ(t.width, 64) << "type " << c.type;
    EXPECT_EQ(t.height, 48) << "type " << c.type;
  }
}

// Only inputs from left[u] to right[u], both included, are stored, and Weights(u) counts from
// left[u]. Returning 0 outside that span lets a case ask about an input whether or not the list
// holds it.
double WeightOf(const ContributionList& list, int u, int i) {
  if (i < list.left[u] || i > list.right[u]) return 0;
  return list.Weights(u)[i - list.left[u]];
}

// With 10 inputs for 5 outputs, output 2 is centred on input 4 and distances are halved. Inputs 3,
// 4 and 5 then get triangle weights 0.5, 1 and 0.5, which divided by their sum give 0.25, 0.5 and
// 0.25. At output 0 nothing lies to the left, so 1 and 0.5 become 2/3 and 1/3.
TEST(ContributionList, HalvingWeights) {
  const struct {
    const ResampleFilter* filter;
    int u;
    std::vector<std::pair<int, double>> weights;  // input index, weight
  } cases[] = {
      {&BoxFilter, 2, {{3, 1.0 / 3}, {4, 1.0 / 3}, {5, 1.0 / 3}, {2, 0}, {6, 0}}},
      {&BoxFilter, 0, {{0, 0.5}, {1, 0.5}, {2, 0}}},
      {&TriangleFilter, 2, {{3, 0.25}, {4, 0.5}, {5, 0.25}, {2, 0}, {6, 0}}},
      {&TriangleFilter, 0, {{0, 2.0 / 3}, {1, 1.0 / 3}, {2, 0}}},
  };
  for (const auto& c : cases) {
    const ContributionList list = BuildContributionList(5, 10, *c.filter);
    EXPECT_EQ(list.length, 5);
    for (auto [i, w] : c.weights) EXPECT_NEAR(WeightOf(list, c.u, i), w, 1e-15) << c.u << " " << i;
  }
  // Halving doubles the filter's reach: the box goes from 0.5 to 1 input on each side, the
  // triangle from 1 to 2. Adding the centre gives 3 and 5.
  EXPECT_EQ(BuildContributionList(5, 10, BoxFilter).window, 3);
  EXPECT_EQ(BuildContributionList(5, 10, TriangleFilter).window, 5);
}

// At scale one each output sits exactly on its own input, and the neighbours at distance 1 weigh 0
// in both filters, so no blending or rounding may alter a byte.
TEST(Resample, ScaleOneReproducesTheInput) {
  const RgbBuffer picture = test::RandomPicture(37, 23, 4);
  for (const ResampleFilter* filter : {&TriangleFilter, &BoxFilter}) {
    RgbBuffer out = RgbBuffer::Allocate(37, 23);
    reference::Resample(picture.data(), 37, 23, out.data(), 37, 23, *filter);
    EXPECT_EQ(test::PixelsOf(out), test::PixelsOf(picture));
  }
}

TEST(Resample, TriangleEnlargementKeepsColumnZeroAndNeverExceedsTheLargestInput) {
  RgbBuffer picture = test::RandomPicture(100, 100, 9);
  // Keeping the inputs at 200 or less leaves room below 255, so an overshoot would show in the
  // maximum instead of being hidden by the byte range.
  for (size_t i = 0; i < picture.size(); ++i) picture.data()[i] = picture.data()[i] % 201;
  const RgbBuffer wide = ResizePicture(picture.data(), 100, 100, 320, 100, TriangleFilter);
  // Only the width changes here, so rows still match by index. Output 0 lies on input 0, and the
  // three bytes compared are that first pixel.
  for (int y = 0; y < 100; ++y) ASSERT_EQ(0, memcmp(wide.row(y), picture.row(y), 3)) << y;
  const RgbBuffer big = ResizePicture(picture.data(), 100, 100, 320, 200, TriangleFilter);
  ASSERT_EQ(big.width, 320);
  ASSERT_EQ(big.height, 200);
  EXPECT_LE(*std::max_element(big.data(), big.data() + big.size()), 200);
}

// From 3 to 10 columns, output 9 is centred on 9 x 3 / 10 = 2.7. The last input, 2, is 0.7 away
// and outside the box's reach of 0.5. Up to a factor of two this distance stays within 0.5.
TEST(Resample, BoxEnlargingMoreThanTwiceLeavesNoBlackEdge) {
  // The far end has no sample within the box; the nearest sample stands in.
  const RgbBuffer picture = test::SolidPicture(3, 2, 50, 60, 70);
  // The sizes enlarge the width alone, the height alone and then both, so each direction has to
  // handle its own far edge.
  for (auto [w, h] : {std::pair{10, 2}, std::pair{3, 9}, std::pair{17, 11}}) {
    const RgbBuffer out = ResizePicture(picture.data(), 3, 2, w, h, BoxFilter);
    RgbBuffer reference = RgbBuffer::Allocate(w, h);
    reference::Resample(picture.data(), 3, 2, reference.data(), w, h, BoxFilter);
    EXPECT_EQ(test::PixelsOf(out), test::PixelsOf(test::SolidPicture(w, h, 50, 60, 70)));
    EXPECT_EQ(test::PixelsOf(reference), test::PixelsOf(out));
  }
}

TEST(ResizePicture, SameSizeCopiesTheBytes) {
  const RgbBuffer picture = test::RandomPicture(31, 17, 5);
  const RgbBuffer out = ResizePicture(picture.data(), 31, 17, 31, 17, BoxFilter);
  EXPECT_EQ(test::PixelsOf(out), test::PixelsOf(picture));
  EXPECT_TRUE(ResizePicture(nullptr, 31, 17, 10, 10, BoxFilter).empty());
}

// The filters are compared by address because callers get references to shared objects. The box
// still includes a distance of exactly 0.5, which is why inputs 3 and 5 count in the halving test.
TEST(ResampleFilterFor, ZeroIsTheTriangle) {
  EXPECT_EQ(&ResampleFilterFor(0), &TriangleFilter);
  EXPECT_EQ(&ResampleFilterFor(1), &BoxFilter);
  EXPECT_EQ(&ResampleFilterFor(-3), &BoxFilter);
  EXPECT_EQ(TriangleWeight(0.25), 0.75);
  EXPECT_EQ(TriangleWeight(1), 0);
  EXPECT_EQ(BoxWeight(0.5), 1);
  EXPECT_EQ(BoxWeight(0.5000001), 0);
}

}  // namespace
}  // namespace quillon
