// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Checks the parts the codecs share: error texts, the per-thread state with its last error and
// progress callback, and the conversions between RGB, Bitmap and DIB layouts. Calls that fail
// leave their code in the state of the calling thread, so a test reads it straight after the call.
// Tests that install a callback do so through ProgressScope, which removes it again before the
// next test runs on the same thread.
TEST(CodecErrors, FormatsTextsAndFallbacks) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "无错误"},
      {1, "错误: 内存溢出"},
      {6, "坏的 BMP文件"},
      {14, "Operation cancelled by callback"},
      {15, "错误 #15 "},
      {16, "Internal PNG creation error - possibly bad params"},
      {19, "错误 #19 "},
      {20, "坏的 TIF 文件"},
      {22, "错误 #22 "},
      {26, "错误 #26 "},
  };
  // Codes 15, 19, 22 and 26 get the numbered fallback, whose trailing space is part of the
  // expected text.
  for (const Case& c : cases) EXPECT_EQ(FormatCodecError(c.code), c.text) << c.code;
}

TEST(CodecState, StartsWithDefaultsAndIsPerThread) {
  // A non-default error is set here first, so a state shared between threads would show up in the
  // new thread.
  SetCodecError(kCodecBadBmp);
  int otherThreadError = -1;
  double otherGamma = 0;
  // The join ends the thread before the captured locals are read. Their starting values, -1 and 0,
  // differ from the expected ones, so a thread that stored nothing would fail the test.
  std::thread([&] {
    otherThreadError = GetLastCodecError();
    otherGamma = GetCodecThreadState().pngScreenGamma;
    SetCodecError(kCodecBadJpeg);
  }).join();
  EXPECT_EQ(otherThreadError, 0);
  EXPECT_EQ(otherGamma, 2.9);
  EXPECT_EQ(GetLastCodecError(), kCodecBadBmp);
  const CodecThreadState& s = GetCodecThreadState();
  EXPECT_EQ(s.tiffReadResolution.unit, 1);
  EXPECT_EQ(s.jpegWriteDensity.unit, 0);
}

// The callback receives two integers and no context, so the count has to live outside it.
// Returning 1 lets the operation go on.
int g_progressCalls = 0;
int CountingProgress(int, int) {
  ++g_progressCalls;
  return 1;
}
// Returning 0 makes the running operation stop with kCodecCancelled.
int Cancel(int, int) { return 0; }

// Installs a progress callback for the current thread and clears it on leaving the scope, also
// when an ASSERT returns early. The destructor sets null and does not restore an earlier callback,
// so scopes must not be nested.
struct ProgressScope {
  explicit ProgressScope(CodecProgressCallback cb) { GetCodecThreadState().progress = cb; }
  ~ProgressScope() { GetCodecThreadState().progress = nullptr; }
};

TEST(CodecState, ProgressOnlyFromTheOutermostOperation) {
  ProgressScope scope(CountingProgress);
  g_progressCalls = 0;
  uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(FlipRows(rows, 2, 3));
  EXPECT_EQ(g_progressCalls, 2);  // two exchanges for three rows
  g_progressCalls = 0;
  {
    // While this object lives, FlipRows counts as an inner operation and reports no progress,
    // though it still does its work.
    CodecCall outer;
    EXPECT_TRUE(FlipRows(rows, 2, 3));
  }
  EXPECT_EQ(g_progressCalls, 0);
}

TEST(FlipRows, OneRowUnchangedThreeRowsSwapOuter) {
  uint8_t one[3] = {1, 2, 3};
  ASSERT_TRUE(FlipRows(one, 3, 1));
  EXPECT_EQ((std::vector<uint8_t>(one, one + 3)), (std::vector<uint8_t>{1, 2, 3}));
  uint8_t three[6] = {1, 1, 2, 2, 3, 3};
  ASSERT_TRUE(FlipRows(three, 2, 3));
  EXPECT_EQ((std::vector<uint8_t>(three, three + 6)), (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));
}

TEST(FlipRows, CancelledByCallbackIsError14) {
  // Two rows need one exchange, so the first progress report is already enough to cancel.
  ProgressScope scope(Cancel);
  uint8_t rows[4] = {1, 2, 3, 4};
  EXPECT_FALSE(FlipRows(rows, 2, 2));
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  EXPECT_FALSE(FlipRows(nullptr, 2, 2));
}

TEST(SwapRedBlue, ExchangesFirstAndThirdBytes) {
  uint8_t px[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(SwapRedBlue(px, 2, 1));
  EXPECT_EQ((std::vector<uint8_t>(px, px + 6)), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  EXPECT_FALSE(SwapRedBlue(nullptr, 1, 1));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
}

TEST(DibRowToRgb, ConvertsEveryDepth) {
  const uint8_t table[] = {10, 20, 30, 0, 40, 50, 60, 0};  // B, G, R, 0
  uint8_t out[12] = {};
  // Bits are read from the highest down: 0 picks entry 0, then 1 picks entry 1, and each entry
  // comes out as R, G, B.
  const uint8_t one[] = {0b01000000};
  DibRowToRgb(one, out, 2, 1, table, 2);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 6)), (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
  const uint8_t four[] = {0x10, 0x70};  // indices 1, 0, 7 (past the table: black)
  DibRowToRgb(four, out, 3, 4, table, 2);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 9)),
            (std::vector<uint8_t>{60, 50, 40, 30, 20, 10, 0, 0, 0}));
  // Read low byte first, the pixels are 0x7FFF and 0. A component of 31 becomes (31 << 3) | 7 =
  // 255, and 0 becomes 7.
  const uint8_t sixteen[] = {0xFF, 0x7F, 0x00, 0x00};
  DibRowToRgb(sixteen, out, 2, 16, nullptr, 0);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 6)), (std::vector<uint8_t>{255, 255, 255, 7, 7, 7}));
  const uint8_t bgrx[] = {1, 2, 3, 99};
  DibRowToRgb(bgrx, out, 1, 32, nullptr, 0);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 3)), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(RgbToDibBits, WritesBottomUpBgrAndLeavesPadding) {
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};  // 1 x 2: top (1,2,3), bottom (4,5,6)
  uint8_t out[8];
  // The filler shows which bytes are written: with a stride of 4 and 3 bytes of pixels, the last
  // byte of each row must keep 0xEE.
  std::fill(out, out + 8, 0xEE);
  EXPECT_EQ(RgbToDibBits(rgb, out, 1, 2, 4), 0);
  EXPECT_EQ((std::vector<uint8_t>(out, out + 8)),
            (std::vector<uint8_t>{6, 5, 4, 0xEE, 3, 2, 1, 0xEE}));
  EXPECT_EQ(RgbToDibBits(nullptr, out, 1, 2, 4), kCodecBadParam);
  EXPECT_EQ(RgbToDibBits(rgb, out, 0, 2, 4), kCodecBadParam);
}

TEST(BitmapConversions, RoundTripThroughEveryPath) {
  // The RGB rows are 3, 9 and 192 bytes long, so both multiples of four and other lengths occur.
  for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {64, 5}}) {
    RgbBuffer rgb = test::RandomPicture(w, h, static_cast<uint32_t>(w * 31 + h));
    Bitmap bitmap = RgbToBitmap(rgb.data(), w, h);
    ASSERT_EQ(bitmap.width, w);
    ASSERT_EQ(bitmap.height, h);
    EXPECT_EQ(bitmap.row(0)[2], rgb.data()[0]);  // B, G, R, X top-down
    RgbBuffer direct = BitmapToRgb(bitmap);
    RgbBuffer viaDib = DibToRgb(BitmapToDib(bitmap, kBiRgb));
    EXPECT_EQ(test::PixelsOf(direct), test::PixelsOf(rgb));
    EXPECT_EQ(test::PixelsOf(viaDib), test::PixelsOf(rgb));
  }
}

TEST(BitmapConversions, RefusesBitfieldsCompressedAndMalformedDibs) {
  // The temporary picture lives until the end of this statement, long enough for RgbToBitmap to
  // read its pixels.
  Bitmap bitmap = RgbToBitmap(test::SolidPicture(2, 2, 1, 2, 3).data(), 2, 2);
  EXPECT_TRUE(BitmapToDib(bitmap, kBiBitfields).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecInternal);
  PackedDib dib = BitmapToDib(bitmap, kBiRgb);
  // Byte 16 is the low byte of the compression field in the 40-byte header at the start of the
  // packed DIB.
  dib[16] = kBiRle8;
  EXPECT_TRUE(DibToRgb(dib).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecRleBmp);
  // Compression is put back first, so that the next refusal can come only from the missing byte.
  dib[16] = kBiRgb;
  dib.resize(dib.size() - 1);  // rows no longer fit
  EXPECT_TRUE(DibToRgb(dib).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  EXPECT_TRUE(DibToRgb(PackedDib{}).empty());
  EXPECT_TRUE(BitmapToRgb(Bitmap{}).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
}

}  // namespace
}  // namespace quillon
