// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "effects/drop_shadow.h"
#include "effects/gaussian_blur.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Pins the blur and the drop shadow to exact grey levels, so a change in rounding, kernel length
// or edge handling fails here. The blur tests fill a mask of one byte per pixel through Mask, blur
// it in place and read it back; the shadow tests pass in a picture of three bytes per pixel and
// read a new, larger canvas. The margins of a white canvas show the same 253 and 254 that the blur
// tests expect of a white mask.
std::vector<uint8_t> Mask(int w, int h, uint8_t value) {
  return std::vector<uint8_t>(static_cast<size_t>(w) * h, value);
}

TEST(GaussianBlur8, KernelRadiusFollowsSigma) {
  // Lengths are odd, one centre weight plus a radius on each side: 19 is 2 x 9 + 1 and 13 is 2 x 6
  // + 1. The radii 9 and 6 return below as the bounds of the edge zones.
  EXPECT_EQ(GaussianKernel(3.2).size(), 19u);
  EXPECT_EQ(GaussianKernel(1.6).size(), 13u);
  EXPECT_TRUE(GaussianKernel(0).empty());
  EXPECT_TRUE(GaussianKernel(-2).empty());
}

TEST(GaussianBlur8, WhiteAtSigma32LosesOneLevelPerPassExceptNearTopAndBottom) {
  const int w = 40, h = 40;
  auto mask = Mask(w, h, 255);
  GaussianBlur8(mask.data(), w, h, 3.2);
  for (int y = 0; y < h; ++y) {
    // Rows 0 to 8 and 31 to 39 lie within the radius of 9 from the top or bottom and lose one
    // level in all; rows 9 to 30 lose two. The column makes no difference.
    const int expected = (y < 9 || y >= h - 9) ? 254 : 253;
    for (int x = 0; x < w; ++x) ASSERT_EQ(mask[y * w + x], expected) << x << "," << y;
  }
}

TEST(GaussianBlur8, WhiteAtSigma16StaysWhite) {
  auto mask = Mask(33, 17, 255);
  GaussianBlur8(mask.data(), 33, 17, 1.6);
  for (uint8_t v : mask) ASSERT_EQ(v, 255);
}

TEST(GaussianBlur8, BlackAtSigma16RisesTowardTheBorders) {
  const int n = 20;
  auto mask = Mask(n, n, 0);
  GaussianBlur8(mask.data(), n, n, 1.6);
  const std::vector<int> firstRow = {155, 122, 104, 97, 95};
  const std::vector<int> secondRow = {122, 79, 55, 45, 43};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(mask[x], firstRow[x]) << x;
    EXPECT_EQ(mask[n - 1 - x], firstRow[x]) << x;
    EXPECT_EQ(mask[n + x], secondRow[x]) << x;
  }
  for (int x = 5; x < n - 5; ++x) EXPECT_EQ(mask[x], 95) << x;
  const std::vector<int> inward = {95, 43, 14, 3, 0};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(mask[y * n + 10], inward[y]) << y;
  // A pixel six or more steps from each side has its 13-wide kernel wholly inside the black mask,
  // so nothing from beyond the border can lift it.
  for (int y = 6; y < n - 6; ++y)
    for (int x = 6; x < n - 6; ++x) ASSERT_EQ(mask[y * n + x], 0);
}

TEST(GaussianBlur8, SigmaZeroAndEmptyMasksAreLeftAlone) {
  auto mask = Mask(5, 5, 7);
  GaussianBlur8(mask.data(), 5, 5, 0);
  GaussianBlur8(mask.data(), 0, 5, 3.2);
  GaussianBlur8(nullptr, 5, 5, 3.2);
  for (uint8_t v : mask) EXPECT_EQ(v, 7);
}

TEST(DropShadow, CanvasGrowsByTwentyAndHoldsThePictureAtSeven) {
  const RgbBuffer picture = test::RandomPicture(100, 50, 1);
  const RgbBuffer canvas = DropShadow(picture.data(), 100, 50, 0xFFFFFF);
  ASSERT_EQ(canvas.width, 120);
  ASSERT_EQ(canvas.height, 70);
  for (int y = 0; y < 50; ++y)
    ASSERT_EQ(0, memcmp(canvas.row(y + 7) + 7 * 3, picture.row(y), 100 * 3)) << y;
  const struct { int x, y, value; } margins[] = {{0, 0, 254}, {0, 35, 253}, {119, 69, 254}};
  for (const auto& m : margins)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(canvas.row(m.y)[m.x * 3 + c], m.value) << m.x << "," << m.y;
}

TEST(DropShadow, TwentyByTenOnWhiteMatchesTheShadowProfile) {
  const RgbBuffer picture = test::SolidPicture(20, 10, 10, 20, 30);
  const RgbBuffer canvas = DropShadow(picture.data(), 20, 10, 0xFFFFFF);
  ASSERT_EQ(canvas.width, 40);
  ASSERT_EQ(canvas.height, 30);
  auto grey = [&](int x, int y) {
    const uint8_t* p = canvas.row(y) + x * 3;
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    return p[0];
  };
  const std::vector<int> rowLeft = {253, 253, 252, 250, 245, 237, 224};
  const std::vector<int> rowRight = {77,  101, 127, 156, 182, 206, 224,
                                     237, 245, 250, 252, 253, 253};
  const std::vector<int> column = {64, 88, 116, 147, 176, 201, 221, 235, 244, 249, 252, 253, 254};
  // The picture covers columns 7 to 26 and rows 7 to 16, so these loops read just the margins. The
  // shadow is centred on the canvas, not under the picture: column 33 holds 224 like column 6,
  // since 33 + 6 = 39, the last column.
  for (int x = 0; x < 7; ++x) EXPECT_EQ(grey(x, 15), rowLeft[x]) << x;
  for (int x = 27; x < 40; ++x) EXPECT_EQ(grey(x, 15), rowRight[x - 27]) << x;
  for (int y = 17; y < 30; ++y) EXPECT_EQ(grey(15, y), column[y - 17]) << y;
  EXPECT_EQ(canvas.row(7)[7 * 3], 10);
  EXPECT_EQ(canvas.row(16)[26 * 3 + 2], 30);
}

TEST(DropShadow, BlackBackgroundMakesTheWholeMarginBlack) {
  const RgbBuffer picture = test::SolidPicture(30, 20, 200, 200, 200);
  const RgbBuffer canvas = DropShadow(picture.data(), 30, 20, 0);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      // Scaling black by a shadow level still gives 0, so the margin is one flat colour.
      const bool inside = x >= 7 && x < 37 && y >= 7 && y < 27;
      ASSERT_EQ(canvas.row(y)[x * 3], inside ? 200 : 0) << x << "," << y;
    }
}

TEST(DropShadow, ShadowKeepsTheBackgroundHueAndNoPictureGivesNoCanvas) {
  const RgbBuffer picture = test::SolidPicture(4, 4, 0, 0, 0);
  const RgbBuffer canvas = DropShadow(picture.data(), 4, 4, 0x00336699);  // R 0x99, G 0x66, B 0x33
  EXPECT_EQ(canvas.row(0)[0], 0x99 - 1);
  EXPECT_EQ(canvas.row(0)[1], 0x66 - 1);
  EXPECT_EQ(canvas.row(0)[2], 0x33 - 1);
  EXPECT_TRUE(DropShadow(nullptr, 4, 4, 0).empty());
  EXPECT_TRUE(DropShadow(picture.data(), 0, 4, 0).empty());
}

}  // namespace
}  // namespace quillon
