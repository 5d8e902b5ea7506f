// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "effects/sharpen.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Sharpens small made-up pictures and checks the pixels, the codec error left behind and the
// progress reported per row. The helper here insists on success, so the failing and cancelled runs
// call SharpenRgb directly. Progress goes through a plain function pointer in the codec thread
// state, so the recording callback keeps its data in globals. The fixture installs that callback
// before each of its tests and removes it afterwards, which keeps the other tests unobserved.
RgbBuffer Sharpened(const RgbBuffer& source, int amount) {
  RgbBuffer out = RgbBuffer::Allocate(source.width, source.height);
  EXPECT_TRUE(SharpenRgb(source.data(), out.data(), source.width, source.height, amount));
  EXPECT_EQ(GetLastCodecError(), kCodecOk);
  return out;
}

TEST(SharpenRgb, LoneBrightPixelFollowsTheLaplacian) {
  // "Value" 25 gives amount 12 and k = 0.06.
  RgbBuffer picture = test::SolidPicture(7, 6, 100, 100, 100);
  std::fill_n(picture.row(3) + 3 * 3, 3, 200);
  const RgbBuffer out = Sharpened(picture, static_cast<int>(25 * 0.5));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      // Each of the eight neighbours sees one pixel that is 100 brighter and loses 0.06 x 100,
      // giving 94. The centre gains that amount eight times: 200 + 8 x 6 = 248. Pixels further
      // away see no difference and stay at 100.
      int expected = 100;
      if (x == 3 && y == 3)
        expected = 248;
      else if (std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1)
        expected = 94;
      for (int c = 0; c < 3; ++c) ASSERT_EQ(out.row(y)[x * 3 + c], expected) << x << "," << y;
    }
}

// Sharpening works on differences between neighbours, so a flat picture or a single pixel has
// nothing to amplify even at 100. An amount of zero or less leaves even random pixels as they
// were.
TEST(SharpenRgb, FlatPicturesAndSmallAmountsAreUnchanged) {
  const struct {
    RgbBuffer picture;
    int amount;
  } cases[] = {{test::SolidPicture(9, 4, 30, 140, 250), 100},
               {test::SolidPicture(1, 1, 7, 8, 9), 50},
               {test::RandomPicture(1, 1, 5), 100},
               {test::RandomPicture(8, 5, 6), 0},
               {test::RandomPicture(8, 5, 7), -40}};
  for (const auto& c : cases)
    EXPECT_EQ(test::PixelsOf(Sharpened(c.picture, c.amount)), test::PixelsOf(c.picture));
}

TEST(SharpenRgb, AmountAboveNinetyNineActsAsOneHundredAndValuesStayInRange) {
  RgbBuffer picture = test::SolidPicture(5, 5, 255, 0, 255);
  picture.row(2)[6] = 0;    // black red channel among white
  picture.row(2)[7] = 255;  // white green channel among black
  const RgbBuffer at100 = Sharpened(picture, 100);
  EXPECT_EQ(test::PixelsOf(Sharpened(picture, 5000)), test::PixelsOf(at100));
  // Column 2 starts at byte 6. Sharpening pushes this red value further below its white
  // surroundings and the green one further above its black ones, so both must stop at the ends of
  // the byte range instead of wrapping round.
  EXPECT_EQ(at100.row(2)[6], 0);
  EXPECT_EQ(at100.row(2)[7], 255);
}

TEST(SharpenRgb, BadBuffersReportError5) {
  RgbBuffer picture = test::RandomPicture(4, 4, 1);
  RgbBuffer out = RgbBuffer::Allocate(4, 4);
  EXPECT_FALSE(SharpenRgb(nullptr, out.data(), 4, 4, 10));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  EXPECT_FALSE(SharpenRgb(picture.data(), nullptr, 4, 4, 10));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  // Source and destination must be different buffers; sharpening in place is refused like a null
  // pointer.
  EXPECT_FALSE(SharpenRgb(picture.data(), picture.data(), 4, 4, 10));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  // A good call also clears the error left by the refused ones.
  EXPECT_TRUE(SharpenRgb(picture.data(), out.data(), 4, 4, 10));
  EXPECT_EQ(GetLastCodecError(), kCodecOk);
}

std::vector<std::pair<int, int>> g_progress;
// Rows count from 0, so -1 matches no row and nothing is cancelled.
int g_cancelAtRow = -1;

// Returning 0 asks the codec to stop; any other value lets it go on.
int RecordProgress(int done, int total) {
  g_progress.emplace_back(done, total);
  return done == g_cancelAtRow ? 0 : 1;
}

class SharpenProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    g_progress.clear();
    GetCodecThreadState().progress = &RecordProgress;
  }
  void TearDown() override {
    GetCodecThreadState().progress = nullptr;
    g_cancelAtRow = -1;
  }
};

TEST_F(SharpenProgress, ReportsEveryRow) {
  const RgbBuffer picture = test::RandomPicture(6, 4, 2);
  Sharpened(picture, 20);
  // The first number is the index of the row, so a picture of 4 rows ends with 3 and no call
  // reports 4 of 4.
  const std::vector<std::pair<int, int>> expected = {{0, 4}, {1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(g_progress, expected);
}

TEST_F(SharpenProgress, CancellingStopsWithError14AfterTheRowsDone) {
  const RgbBuffer picture = test::RandomPicture(6, 4, 2);
  // The complete result has to be made before the cancel row is set, and its four progress records
  // are cleared so that the count below covers the cancelled run alone.
  const RgbBuffer full = Sharpened(picture, 20);
  g_progress.clear();
  RgbBuffer out = RgbBuffer::Allocate(6, 4);
  g_cancelAtRow = 1;
  EXPECT_FALSE(SharpenRgb(picture.data(), out.data(), 6, 4, 20));
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  EXPECT_EQ(g_progress.size(), 2u);
  // The row is written before its progress call, so cancelling at row 1 still leaves two rows of 6
  // x 3 bytes each.
  EXPECT_EQ(0, memcmp(out.data(), full.data(), 2 * 6 * 3)) << "rows 0 and 1 were written";
  // Untouched rows are recognised by their zeros, which relies on Allocate handing out zeroed
  // memory.
  for (int i = 2 * 6 * 3; i < 4 * 6 * 3; ++i) ASSERT_EQ(out.data()[i], 0) << "later rows were not";
}

TEST_F(SharpenProgress, NestedInsideAnotherCodecCallReportsNothing) {
  const RgbBuffer picture = test::RandomPicture(6, 4, 2);
  // This object must live until the end of the test: while it does, the call made by SharpenRgb is
  // the inner one and stays silent.
  CodecCall outer;
  Sharpened(picture, 20);
  EXPECT_TRUE(g_progress.empty());
}

}  // namespace
}  // namespace quillon
