// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Runs the BMP writers on small known pictures, then checks either the raw bytes of the file or
// what BmpFileToRgb makes of it. Byte checks fix the layout: a 54-byte header, an optional table
// of four-byte entries, then rows stored bottom-up and padded to a multiple of four bytes. Round
// trips show that writer and reader agree. Each test writes into its own TempDir, and failures are
// told apart through the last codec error, which has to be read before the next codec call.
TEST(RgbToBmpFile, ThreeByTwoIsSeventyEightBytesWithPaddedRows) {
  test::TempDir dir;
  RgbBuffer pic = test::RandomPicture(3, 2, 7);
  ASSERT_TRUE(RgbToBmpFile(dir.File("a.bmp"), pic.data(), 3, 2));
  std::vector<uint8_t> bytes = test::ReadBytes(dir.File("a.bmp"));
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(ReadLe32(&bytes[2]), 78u);
  EXPECT_EQ(ReadLe32(&bytes[10]), 54u);
  EXPECT_EQ(ReadLe32(&bytes[34]), 24u);
  EXPECT_EQ(ReadLe16(&bytes[28]), 24);
  // First stored row is the bottom one, B G R, then three zero bytes.
  const uint8_t* bottom = pic.row(1);
  EXPECT_EQ(bytes[54], bottom[2]);
  EXPECT_EQ(bytes[55], bottom[1]);
  EXPECT_EQ(bytes[56], bottom[0]);
  // The nine pixel bytes of the stored row end at 54 + 9 = 63, so 63 and 65 are the first and last
  // pad bytes.
  EXPECT_EQ(bytes[63], 0);
  EXPECT_EQ(bytes[65], 0);
  // The caller's pixels are untouched and read back identically.
  RgbBuffer back = BmpFileToRgb(dir.File("a.bmp"));
  EXPECT_EQ(test::PixelsOf(back), test::PixelsOf(pic));
}

TEST(RgbToBmpFile, StoresALargePictureAsItsSwappedFlippedCopyWouldBe) {
  // Rows of 993 pixel bytes and 3 pad bytes, over several of the writer's buffers.
  test::TempDir dir;
  const int w = 331;
  const int h = 809;
  RgbBuffer pic = test::RandomPicture(w, h, 3);
  ASSERT_TRUE(RgbToBmpFile(dir.File("big.bmp"), pic.data(), w, h));
  // The expected rows come from SwapRedBlue and FlipRows on a separate copy, so pic itself stays
  // in R, G, B order and top-down.
  std::vector<uint8_t> copy = test::PixelsOf(pic);
  ASSERT_TRUE(SwapRedBlue(copy.data(), w, h));
  ASSERT_TRUE(FlipRows(copy.data(), static_cast<size_t>(w) * 3, h));
  const std::vector<uint8_t> bytes = test::ReadBytes(dir.File("big.bmp"));
  ASSERT_EQ(bytes.size(), 54u + 996u * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* stored = &bytes[54 + 996 * static_cast<size_t>(y)];
    // The copy is packed at 993 bytes a row while the file advances by 996, hence the two strides.
    ASSERT_TRUE(std::equal(stored, stored + 993, copy.data() + 993 * static_cast<size_t>(y))) << y;
    ASSERT_EQ(stored[993] | stored[994] | stored[995], 0) << y;
  }
}

TEST(IndexedToBmpFile, FourBitsWidthThreePacksHighNibbleFirst) {
  test::TempDir dir;
  const uint8_t idx[] = {1, 2, 3};
  Palette256 pal{};
  // Entries are B, G, R, 0, so offset 2 sets the red of each of the 16 colours.
  for (int i = 0; i < 16; ++i) pal[i * 4 + 2] = static_cast<uint8_t>(i * 16);
  ASSERT_TRUE(IndexedToBmpFile(dir.File("a.bmp"), idx, 3, 1, 4, 16, pal.data()));
  std::vector<uint8_t> bytes = test::ReadBytes(dir.File("a.bmp"));
  // 16 entries take 64 bytes; three 4-bit pixels need two bytes, padded to four. The pixels
  // therefore start at 54 + 64 = 118.
  ASSERT_EQ(bytes.size(), 54u + 64 + 4);
  EXPECT_EQ(ReadLe32(&bytes[46]), 16u);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 118, bytes.end())),
            (std::vector<uint8_t>{0x12, 0x30, 0, 0}));
}

TEST(IndexedToBmpFile, IndexTooLargeForDepthDoesNotSpill) {
  test::TempDir dir;
  const uint8_t idx[] = {0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
  Palette256 pal{};
  ASSERT_TRUE(IndexedToBmpFile(dir.File("a.bmp"), idx, 8, 1, 1, 2, pal.data()));
  std::vector<uint8_t> bytes = test::ReadBytes(dir.File("a.bmp"));
  // The table has two entries, so the pixels start 8 bytes after the header. Index 0xFF may set
  // just its own bit: pixels 1, 0, 1, 0, ... give 10100000, and a spill would alter the bits
  // beside it.
  EXPECT_EQ(bytes[54 + 8], 0b10100000);
}

TEST(IndexedToBmpFile, RoundTripsEveryDepth) {
  test::TempDir dir;
  Palette256 pal{};
  for (int i = 0; i < 256; ++i) {
    pal[i * 4] = static_cast<uint8_t>(i);
    pal[i * 4 + 1] = static_cast<uint8_t>(255 - i);
    pal[i * 4 + 2] = static_cast<uint8_t>(i * 7);
  }
  for (int bits : {1, 4, 8}) {
    const int w = 13, h = 5;
    std::vector<uint8_t> idx(w * h);
    // A width of 13 leaves padding at every depth: rows of 2, 7 and 13 bytes become 4, 8 and 16.
    // The odd factor 37 makes neighbouring indices differ.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>((i * 37) % (1 << bits));
    ASSERT_TRUE(IndexedToBmpFile(dir.File("a.bmp"), idx.data(), w, h, bits, 1 << bits, pal.data()));
    RgbBuffer back = BmpFileToRgb(dir.File("a.bmp"));
    ASSERT_EQ(back.width, w);
    for (int i = 0; i < w * h; ++i) {
      EXPECT_EQ(back.data()[i * 3], pal[idx[i] * 4 + 2]) << bits << " " << i;
      EXPECT_EQ(back.data()[i * 3 + 2], pal[idx[i] * 4]) << bits << " " << i;
    }
  }
}

TEST(BmpWriters, RefuseBadArguments) {
  test::TempDir dir;
  const uint8_t px[3] = {};
  Palette256 pal{};
  struct Case {
    bool ok;
    // A braced list is evaluated left to right, so each GetLastCodecError() reads the error of the
    // writer call just before it.
    int error;
  } cases[] = {
      {RgbToBmpFile(dir.File("a.bmp"), nullptr, 1, 1), GetLastCodecError()},
      {IndexedToBmpFile(dir.File("a.bmp"), px, 1, 1, 24, 0, pal.data()), GetLastCodecError()},
      {IndexedToBmpFile(dir.File("a.bmp"), px, 1, 1, 8, 256, nullptr), GetLastCodecError()},
      {RgbToBmpFile(dir.File("no/such/dir/a.bmp"), px, 1, 1), GetLastCodecError()},
  };
  const int expected[] = {kCodecBadParam, kCodecBadParam, kCodecBadParam, kCodecOpenFailed};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(cases[i].ok) << i;
    EXPECT_EQ(cases[i].error, expected[i]) << i;
  }
}

}  // namespace
}  // namespace quillon
