// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "effects/border.h"
#include "effects/emboss_light.h"
#include "effects/feather.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Checks the effects that change a picture from its edges inward: feathering, the button look,
// embossing and the frame. They work in place on pixels of three bytes, so a test builds a
// picture, runs the effect and reads pixels back through Pixel, by column and row. Expected levels
// are written out as numbers where the picture is plain, while embossing pictures one pixel wide
// or high is compared with the reference loops.
const uint8_t* Pixel(const RgbBuffer& p, int x, int y) { return p.row(y) + x * 3; }

TEST(Feather, NineByFiveFollowsTheEllipse) {
  // A black picture on white shows the mask a as (a x 255) >> 8.
  RgbBuffer picture = test::SolidPicture(9, 5, 0, 0, 0);
  Feather(picture.data(), 9, 5, 0xFFFFFF);
  const struct {
    int x, y, mask;
  } cases[] = {{4, 2, 0},   {2, 2, 64},  {0, 2, 255}, {0, 0, 255},
               {8, 0, 255}, {0, 4, 255}, {8, 4, 255}};
  // The shift divides by 256, not 255, so even a full mask loses a level: (255 x 255) >> 8 is 254,
  // and a mask of 64 gives 63.
  for (const auto& c : cases)
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(Pixel(picture, c.x, c.y)[ch], (c.mask * 255) >> 8) << c.x << "," << c.y;
}

TEST(Feather, WhiteOnWhiteBecomes254Everywhere) {
  RgbBuffer picture = test::SolidPicture(9, 5, 255, 255, 255);
  Feather(picture.data(), 9, 5, 0xFFFFFF);
  for (size_t i = 0; i < picture.size(); ++i) ASSERT_EQ(picture.data()[i], 254);
}

TEST(Feather, OnePixelWideOrHighBecomesTheScaledBackground) {
  // No pixel of such a picture keeps its own colour, which is why random content will do. A full
  // mask scales the background: (100 x 255) >> 8 is 99.
  for (auto [w, h] : {std::pair{1, 7}, std::pair{7, 1}, std::pair{1, 1}}) {
    RgbBuffer picture = test::RandomPicture(w, h, 3);
    Feather(picture.data(), w, h, 0x00C89664);  // R 100, G 150, B 200
    for (int i = 0; i < w * h; ++i) {
      EXPECT_EQ(picture.data()[i * 3], 99) << w << "x" << h;
      EXPECT_EQ(picture.data()[i * 3 + 1], 149);
      EXPECT_EQ(picture.data()[i * 3 + 2], 199);
    }
  }
}

TEST(Buttonize, GreyTwentyByTwentyLightsTopLeftAndDarkensBottomRight) {
  RgbBuffer picture = test::SolidPicture(20, 20, 128, 128, 128);
  Buttonize(picture.data(), 20, 20);
  // Twenty levels for a line across the button: five changed by the near edge, ten untouched at
  // 128, five darkened by the far edge. The same list serves row 10 and column 10, so the result
  // must be equal from the top and from the left. It meets the top list at pixel (10, 0), where
  // both say 230.
  std::vector<int> middle = {230, 230, 237, 194, 144};
  middle.insert(middle.end(), 10, 128);
  middle.insert(middle.end(), {110, 40, 0, 0, 0});
  std::vector<int> top = {255, 255, 255, 255, 237};
  top.insert(top.end(), 10, 230);
  top.insert(top.end(), {224, 199, 131, 15, 15});
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Pixel(picture, i, 10)[0], middle[i]) << "middle row, column " << i;
    EXPECT_EQ(Pixel(picture, 10, i)[0], middle[i]) << "middle column, row " << i;
    EXPECT_EQ(Pixel(picture, i, 0)[0], top[i]) << "top row, column " << i;
    EXPECT_EQ(Pixel(picture, i, 19)[0], i == 1 ? 11 : 0) << "bottom row, column " << i;
    for (int c = 1; c < 3; ++c) EXPECT_EQ(Pixel(picture, i, 10)[c], Pixel(picture, i, 10)[0]);
  }
}

TEST(EmbossLight, OnePixelWideOrHighPicturesStayInside) {
  // The edge copies of such pictures would have no source column or row; they are
  // skipped. Guard bytes after the picture show any write past it; the fast form
  // must still give the plain loop's pixels.
  constexpr size_t kGuard = 64;
  constexpr uint8_t kGuardByte = 0xA5;
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}, std::pair{2, 1}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const size_t bytes = static_cast<size_t>(w) * h * 3;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
    // Steps of 40 give the mask slopes to light, and the cast wraps past 255: entry 7 would be 280
    // and becomes 24, a sharp drop.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 40);
    std::vector<uint8_t> fast(bytes + kGuard, kGuardByte);
    std::fill_n(fast.begin(), bytes, uint8_t{128});
    std::vector<uint8_t> plain = fast;
    EmbossLight(fast.data(), mask.data(), w, h, 45, 30, 255, 75, false);
    reference::EmbossLight(plain.data(), mask.data(), w, h, 45, 30, 255, 75, false);
    EXPECT_EQ(fast, plain);
    Buttonize(fast.data(), w, h);
    reference::Buttonize(plain.data(), w, h);
    EXPECT_EQ(fast, plain);
    // Comparing the two buffers would miss a write that both forms make past the end, so the guard
    // is also checked against its own value.
    EXPECT_TRUE(std::all_of(fast.begin() + static_cast<std::ptrdiff_t>(bytes), fast.end(),
                            [](uint8_t b) { return b == kGuardByte; }));
  }
}

TEST(EmbossLight, FlatMaskOnlyRepeatsTheInnerNeighboursAtTheEdges) {
  RgbBuffer picture = test::RandomPicture(6, 5, 8);
  // RandomPicture must give the same bytes for the same seed, as this second picture stands for
  // the untouched input.
  const RgbBuffer before = test::RandomPicture(6, 5, 8);
  std::vector<uint8_t> mask(30, 77);
  EmbossLight(picture.data(), mask.data(), 6, 5, 45, 30, 255, 75, false);
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 5; ++x)
      ASSERT_EQ(0, memcmp(Pixel(picture, x, y), Pixel(before, x, y), 3)) << x << "," << y;
  EXPECT_EQ(0, memcmp(Pixel(picture, 0, 2), Pixel(picture, 1, 2), 3));
  EXPECT_EQ(0, memcmp(Pixel(picture, 5, 2), Pixel(picture, 4, 2), 3));
  EXPECT_EQ(0, memcmp(Pixel(picture, 3, 0), Pixel(picture, 3, 1), 3));
  EXPECT_EQ(0, memcmp(Pixel(picture, 3, 4), Pixel(picture, 3, 3), 3));
}

TEST(Border, FramesThePictureInBlack) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 4}, std::pair{1, 6}}) {
    RgbBuffer picture = test::SolidPicture(w, h, 200, 100, 50);
    Border(picture.data(), w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Up to two pixels wide or high, each pixel is an edge and the picture turns black; of the
        // four sizes just 5x4 keeps an inside, of 3x2 pixels.
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        EXPECT_EQ(Pixel(picture, x, y)[0], edge ? 0 : 200) << w << "x" << h << " " << x << "," << y;
        EXPECT_EQ(Pixel(picture, x, y)[2], edge ? 0 : 50);
      }
  }
}

TEST(Edges, EmptyPicturesAreNotTouched) {
  uint8_t pixel[3] = {1, 2, 3};
  Feather(pixel, 0, 1, 0);
  Buttonize(pixel, 1, 0);
  Border(pixel, -1, 1);
  Feather(nullptr, 3, 3, 0);
  Buttonize(nullptr, 3, 3);
  Border(nullptr, 3, 3);
  EXPECT_EQ(pixel[0], 1);
  EXPECT_EQ(pixel[2], 3);
}

}  // namespace
}  // namespace quillon
