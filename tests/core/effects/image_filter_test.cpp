// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "effects/image_filter.h"
#include "effects/tone_curve.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Checks tone curves, auto levels, grey conversion and colour boost against fixed numbers and
// against reference formulas. A curve is a table that must be built before it is read or applied;
// a CurveCase pairs one way of building it with entries to sample, and its plain function pointer
// admits only lambdas without captures. AutoLevelled runs the free function on a copy and hands
// back the bytes. The last two tests cover whole input ranges, not samples, so a rounding slip at
// a single colour shows up.
struct CurveCase {
  const char* name;
  void (*build)(ToneCurve&);
  std::vector<int> indices;
  std::vector<int> entries;
};

// Every 32nd entry, with 255 in place of 256, which would lie past the highest byte value.
const std::vector<int> kNinths = {0, 32, 64, 96, 128, 160, 192, 224, 255};

TEST(ToneCurve, TablesMatchTheirKnownEntries) {
  // Worked entries: levels 50..200 stretch 150 steps over 255, so 51 gives 1.7, rounded to 2, and
  // 125 gives 127.5, rounded to 128. Gamma 1.8 lifts 128 to 255 x (128 / 255) to the power 1 /
  // 1.8, about 174. A gamma of 0, as in the last two cases, leaves the line straight.
  const CurveCase cases[] = {
      {"contrast 20",
       [](ToneCurve& t) { t.BrightnessContrast(0, 20); },
       kNinths,
       {0, 25, 56, 91, 128, 165, 200, 231, 255}},
      {"brightness 50",
       [](ToneCurve& t) { t.BrightnessContrast(50, 0); },
       kNinths,
       {50, 76, 101, 127, 153, 179, 204, 230, 255}},
      {"brightness -50",
       [](ToneCurve& t) { t.BrightnessContrast(-50, 0); },
       kNinths,
       {0, 26, 51, 77, 103, 129, 154, 180, 205}},
      {"contrast -64",
       [](ToneCurve& t) { t.BrightnessContrast(0, -64); },
       kNinths,
       {0, 64, 91, 111, 128, 145, 165, 192, 255}},
      {"contrast 127",
       [](ToneCurve& t) { t.BrightnessContrast(0, 127); },
       {96, 127, 128, 160},
       {7, 123, 132, 248}},
      {"identity", [](ToneCurve& t) { t.BrightnessContrast(0, 0); }, kNinths, kNinths},
      {"gamma 1.8",
       [](ToneCurve& t) { t.Levels(0, 255, 0, 255, 1.8); },
       {32, 64, 128, 192},
       {80, 118, 174, 218}},
      {"levels 50..200",
       [](ToneCurve& t) { t.Levels(50, 200, 0, 255, 0); },
       {0, 49, 50, 51, 125, 199, 200, 255},
       {0, 0, 0, 2, 128, 253, 255, 255}},
      {"inverted output",
       [](ToneCurve& t) { t.Levels(0, 255, 255, 0, 0); },
       {0, 100, 255},
       {255, 155, 0}},
  };
  for (const CurveCase& c : cases) {
    ToneCurve curve;
    c.build(curve);
    for (size_t k = 0; k < c.indices.size(); ++k)
      EXPECT_EQ(curve[c.indices[k]], c.entries[k]) << c.name << ", entry " << c.indices[k];
  }
}

TEST(ToneCurve, ApplyLooksUpEveryByte) {
  ToneCurve curve;
  curve.Levels(0, 255, 255, 0, 0);  // inversion
  RgbBuffer picture = test::RandomPicture(7, 3, 11);
  const std::vector<uint8_t> before = test::PixelsOf(picture);
  curve.Apply(picture.data(), 7, 3);
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(picture.data()[i], 255 - before[i]);
}

std::vector<uint8_t> AutoLevelled(const RgbBuffer& picture) {
  RgbBuffer copy = RgbBuffer::Allocate(picture.width, picture.height);
  memcpy(copy.data(), picture.data(), picture.size());
  AutoLevels(copy.data(), copy.width, copy.height, 0);
  return test::PixelsOf(copy);
}

TEST(AutoLevels, SingleColourPicturesUseTheFallbackBounds) {
  const struct {
    uint8_t in[3];
    uint8_t out[3];
  } cases[] = {{{100, 40, 0}, {0, 0, 0}},
               {{200, 150, 140}, {255, 255, 255}},
               {{128, 128, 128}, {128, 128, 128}},
               {{200, 10, 10}, {255, 0, 0}}};  // one table stretches all three channels
  for (const auto& c : cases) {
    const std::vector<uint8_t> out =
        AutoLevelled(test::SolidPicture(5, 4, c.in[0], c.in[1], c.in[2]));
    // Bytes run R, G, B, so i % 3 picks the channel; the cast to int prints the level as a number
    // and not as a character.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], c.out[i % 3]) << int(c.in[0]);
  }
}

TEST(AutoLevels, HalfAndHalfStretchesToBlackAndWhite) {
  RgbBuffer picture = test::SolidPicture(10, 6, 50, 50, 50);
  // Thirty bytes are one row of ten pixels, so the upper three rows, 90 bytes, keep 50 and the
  // lower three become 200.
  for (int y = 3; y < 6; ++y) std::fill_n(picture.row(y), 30, 200);
  const std::vector<uint8_t> out = AutoLevelled(picture);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i < 90 ? 0 : 255) << i;
}

TEST(AutoLevels, HistogramsCountEachChannelAndTheLargest) {
  RgbBuffer picture = test::SolidPicture(3, 1, 10, 20, 30);
  picture.data()[3] = 40;  // pixel 1 is (40, 20, 30)
  ToneCurve curve;
  curve.AutoLevels(picture.data(), 3, 1, 0);
  EXPECT_EQ(curve.Histogram(1)[20], 3);
  EXPECT_EQ(curve.Histogram(2)[30], 3);
  // Index 3 counts the largest channel of each pixel: 30 for pixels 0 and 2, 40 for pixel 1.
  EXPECT_EQ(curve.Histogram(3)[30], 2);
  EXPECT_EQ(curve.Histogram(3)[40], 1);
}

TEST(ImageFilter, GreyAndBoostOfOneColour) {
  // Boost 100 drives R to the top of the byte range and B to the bottom, while G, at 100 below the
  // mean of 125 of the other two, falls to 83. An amount of 255 changes nothing, just like 0.
  const struct {
    const char* name;
    void (*apply)(uint8_t*, int, int);
    uint8_t out[3];
  } cases[] = {
      {"grey", [](uint8_t* p, int w, int h) { ConvertToGrey(p, w, h); }, {124, 124, 124}},
      {"boost 100", [](uint8_t* p, int w, int h) { ColourBoost(p, w, h, 100); }, {255, 83, 0}},
      {"boost 0", [](uint8_t* p, int w, int h) { ColourBoost(p, w, h, 0); }, {200, 100, 50}},
      {"boost 255", [](uint8_t* p, int w, int h) { ColourBoost(p, w, h, 255); }, {200, 100, 50}},
  };
  for (const auto& c : cases) {
    RgbBuffer picture = test::SolidPicture(3, 2, 200, 100, 50);
    c.apply(picture.data(), 3, 2);
    for (size_t i = 0; i < picture.size(); ++i)
      ASSERT_EQ(picture.data()[i], c.out[i % 3]) << c.name;
  }
}

TEST(ColourBoost, AmountZeroIsTheIdentity) {
  RgbBuffer picture = test::RandomPicture(64, 33, 12);
  const std::vector<uint8_t> before = test::PixelsOf(picture);
  ColourBoost(picture.data(), 64, 33, 0);
  EXPECT_EQ(test::PixelsOf(picture), before);
}

TEST(ConvertToGrey, IntegerFormMatchesTheDoubleFormulaForEveryColour) {
  // 4096 x 4096 is 2 to the power 24, one pixel for each 24-bit colour; i = 0x010203 becomes (1,
  // 2, 3).
  RgbBuffer all = RgbBuffer::Allocate(4096, 4096);
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    all.data()[i * 3] = static_cast<uint8_t>(i >> 16);
    all.data()[i * 3 + 1] = static_cast<uint8_t>(i >> 8);
    all.data()[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  RgbBuffer expected = RgbBuffer::Allocate(4096, 4096);
  memcpy(expected.data(), all.data(), all.size());
  ConvertToGrey(all.data(), 4096, 4096);
  reference::ConvertToGrey(expected.data(), 4096, 4096);
  EXPECT_EQ(0, memcmp(all.data(), expected.data(), all.size()));
}

TEST(ColourBoost, TableMatchesTheFormulaForEveryChannelAndSum) {
  // Pixel (c, s) holds R = c and G + B = s, so R covers every (channel, sum) pair.
  RgbBuffer pairs = RgbBuffer::Allocate(511, 256);
  for (int c = 0; c < 256; ++c)
    for (int s = 0; s < 511; ++s) {
      uint8_t* p = pairs.row(c) + s * 3;
      p[0] = static_cast<uint8_t>(c);
      // A byte holds no more than 255, so larger sums spill into B: s = 300 gives G 255 and B 45.
      // The largest sum, 510, sets the width of 511.
      p[1] = static_cast<uint8_t>(std::min(s, 255));
      p[2] = static_cast<uint8_t>(s - p[1]);
    }
  // Reaches past the byte range on both sides, at 256 and above and at -7, where the two forms
  // must still agree.
  for (int amount : {1, 37, 100, 128, 200, 254, 256, 300, 1000, -7}) {
    RgbBuffer fast = RgbBuffer::Allocate(511, 256);
    RgbBuffer plain = RgbBuffer::Allocate(511, 256);
    memcpy(fast.data(), pairs.data(), pairs.size());
    memcpy(plain.data(), pairs.data(), pairs.size());
    ColourBoost(fast.data(), 511, 256, amount);
    reference::ColourBoost(plain.data(), 511, 256, amount);
    EXPECT_EQ(0, memcmp(fast.data(), plain.data(), fast.size())) << amount;
  }
}

}  // namespace
}  // namespace quillon
