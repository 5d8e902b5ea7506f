// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codecs/codec_state.h"
#include "codecs/gif_reader.h"
#include "codecs/gif_writer.h"
#include "codecs/pixel_buffer.h"
#include "gif_giflib.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Entry i: R = 7i, G = 255 - i, B = i (stored B, G, R, 0).
Palette256 DistinctPalette() {
  // Red wraps modulo 256, so entry 37 stores 259 - 256 = 3, but blue equals the index. No two
  // entries therefore share a colour, and a decoded colour identifies its index. The fourth byte
  // stays at the zero set here.
  Palette256 p{};
  for (int i = 0; i < 256; ++i) {
    p[4 * i] = static_cast<uint8_t>(i);
    p[4 * i + 1] = static_cast<uint8_t>(255 - i);
    p[4 * i + 2] = static_cast<uint8_t>(7 * i);
  }
  return p;
}

// The fixed part of every file we write without transparency, up to and
// including the image descriptor and the minimum code size.
std::vector<uint8_t> ExpectedHead(int w, int h, int background, const Palette256& palette) {
  // Sizes go low byte first. 0xF7 announces a global colour table of 256 entries, and the last 0
  // leaves the pixel aspect ratio unset. These 13 bytes come before the colour table.
  std::vector<uint8_t> b = {'G',
                            'I',
                            'F',
                            '8',
                            '7',
                            'a',
                            static_cast<uint8_t>(w),
                            static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h),
                            static_cast<uint8_t>(h >> 8),
                            0xF7,
                            static_cast<uint8_t>(background),
                            0};
  // The palette holds B, G, R, 0 and the file wants R, G, B, so the order is turned round and the
  // fourth byte dropped, which makes 768 bytes.
  for (int i = 0; i < 256; ++i) {
    b.push_back(palette[4 * i + 2]);
    b.push_back(palette[4 * i + 1]);
    b.push_back(palette[4 * i]);
  }
  // The image starts at 0,0 and covers the whole screen, with no local colour table and no
  // interlacing. The minimum code size of 8 makes 256 the clear code and 257 the end code, and
  // codes start out 9 bits wide.
  const uint8_t descriptor[] = {0x2C,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(w),
                                static_cast<uint8_t>(w >> 8),
                                static_cast<uint8_t>(h),
                                static_cast<uint8_t>(h >> 8),
                                0x00,
                                0x08};
  b.insert(b.end(), std::begin(descriptor), std::end(descriptor));
  return b;
}

// Codes of a fixed width packed least significant bit first.
std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int width) {
  // Fewer than 8 bits wait in acc between codes, so a 9-bit code never brings it past 16 bits. For
  // {256, 5, 257}: 256 gives 00 and leaves one bit, 5 gives 0B and leaves two, 257 gives 04 and
  // leaves three bits, which become the last 04.
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    acc |= static_cast<uint32_t>(c) << bits;
    bits += width;
    while (bits >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  // The unused high bits of the last byte are zero.
  if (bits > 0) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

TEST(IndexedToGifFile, OnePixelFileIsByteExact) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  const uint8_t index = 5;
  ASSERT_TRUE(IndexedToGifFile(dir.File("a.gif"), &index, 1, 1, 0, -1, palette.data()));
  EXPECT_EQ(GetLastCodecError(), 0);
  std::vector<uint8_t> expected = ExpectedHead(1, 1, 0, palette);
  // Four data bytes follow their count: 00 0B 04 04 are the 9-bit codes 256, 5 and 257. Then come
  // the empty block that ends the data and the 0x3B that ends the file.
  for (uint8_t b : {0x04, 0x00, 0x0B, 0x04, 0x04, 0x00, 0x3B}) expected.push_back(b);
  EXPECT_EQ(test::ReadBytes(dir.File("a.gif")), expected);
  EXPECT_EQ(test::DecodeWithGiflib(dir.File("a.gif")).indices, std::vector<uint8_t>{5});
}

TEST(IndexedToGifFile, RunOfTenIsSentAsRunsOfOneTwoThreeAndFour) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  for (int p : {0, 77, 255}) {
    const std::vector<uint8_t> row(10, static_cast<uint8_t>(p));
    ASSERT_TRUE(IndexedToGifFile(dir.File("r.gif"), row.data(), 10, 1, 3, -1, palette.data()));
    std::vector<uint8_t> expected = ExpectedHead(10, 1, 3, palette);
    // The runs cover 1 + 2 + 3 + 4 = 10 pixels: p itself, then 258, 259 and 260, where each code
    // is used as soon as it is defined. The table stays far below 512 entries, so the width
    // remains 9. Six codes take 54 bits, hence 7 bytes.
    const std::vector<uint8_t> data = PackCodes({256, p, 258, 259, 260, 257}, 9);
    expected.push_back(static_cast<uint8_t>(data.size()));
    expected.insert(expected.end(), data.begin(), data.end());
    expected.push_back(0x00);
    expected.push_back(0x3B);
    EXPECT_EQ(test::ReadBytes(dir.File("r.gif")), expected) << p;
  }
}

struct IndexPicture {
  const char* name;
  int w;
  int h;
  // Called with w and h when the picture's turn comes, so the large pictures are not all in memory
  // together.
  std::function<std::vector<uint8_t>(int, int)> make;
};

std::vector<uint8_t> Noise(int w, int h, uint32_t seed, int values) {
  // The standard fixes the sequence of mt19937 for a given seed, so a failing picture can be made
  // again. Taking the remainder directly keeps that true, which the standard distributions would
  // not promise.
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h);
  for (auto& x : v) x = static_cast<uint8_t>(rng() % values);
  return v;
}

// Runs of random lengths (1 .. maxRun) of values from a small set, so a run
// often repeats the value of the table built before it.
std::vector<uint8_t> RandomRuns(int w, int h, uint32_t seed, int maxRun, int values) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h);
  size_t i = 0;
  while (i < v.size()) {
    const uint8_t value = static_cast<uint8_t>(rng() % values);
    // Neighbouring runs may draw the same value and so merge into a longer one. The last run is
    // cut at the end of the buffer.
    size_t run = 1 + rng() % maxRun;
    while (run-- > 0 && i < v.size()) v[i++] = value;
  }
  return v;
}

// One value in runs of growing length, each run ended by one other pixel: the
// runs after the first are sent with the table of the first, and the longest
// ones need more codes than one table allows.
std::vector<uint8_t> GrowingRuns(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h, 9);
  size_t i = 0;
  // The buffer is already filled with 9, so the loop only places the separators. Runs grow 2, 4,
  // 7, 11, 17, which puts the first separators at offsets 2, 7 and 15. Runs pass over row ends, as
  // the rows are stored without gaps.
  for (size_t run = 2; i < v.size(); run = run * 3 / 2 + 1) {
    i += run;
    if (i < v.size()) v[i++] = 200;
  }
  return v;
}

TEST(IndexedToGifFile, GiflibDecodesExactlyTheIndicesWritten) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  // In a run of one value the codes stand for 1, 2, 3 and more pixels, so 3837 codes cover 3837 *
  // 3838 / 2 = 7,363,203 pixels. The 10 million of the "one value" picture go past that. The sizes
  // of 65535 are the largest that two bytes hold.
  const IndexPicture pictures[] = {
      {"noise of every index", 257, 129, [](int w, int h) { return Noise(w, h, 1, 256); }},
      {"noise of two indices", 61, 33, [](int w, int h) { return Noise(w, h, 2, 2); }},
      {"short runs", 173, 91, [](int w, int h) { return RandomRuns(w, h, 3, 12, 4); }},
      {"long runs", 997, 301, [](int w, int h) { return RandomRuns(w, h, 4, 3000, 3); }},
      {"one value, runs of growing length", 2000, 1500, GrowingRuns},
      // 10 million equal pixels: more than one table's worth of run codes
      // (3837 codes), so the writer clears inside the run.
      {"one value", 4000, 2500,
       [](int w, int h) { return std::vector<uint8_t>(static_cast<size_t>(w) * h, 42); }},
      {"widest", 65535, 1, [](int w, int h) { return RandomRuns(w, h, 5, 40, 256); }},
      {"tallest", 1, 65535, [](int w, int h) { return RandomRuns(w, h, 6, 40, 256); }},
      {"one pixel", 1, 1, [](int, int) { return std::vector<uint8_t>{255}; }},
  };
  for (const IndexPicture& p : pictures) {
    SCOPED_TRACE(p.name);
    const std::vector<uint8_t> indices = p.make(p.w, p.h);
    const std::string path = dir.File("p.gif");
    ASSERT_TRUE(IndexedToGifFile(path, indices.data(), p.w, p.h, 0, -1, palette.data()));
    const test::GiflibImage decoded = test::DecodeWithGiflib(path);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, p.w);
    EXPECT_EQ(decoded.height, p.h);
    // Compared as a bool, so a failure shows the picture's name from the trace and not its
    // contents.
    EXPECT_TRUE(decoded.indices == indices);

    // Our own reader agrees, through the palette.
    const GifReadResult ours = GIFRead(path);
    // Stops before the pixels are compared when there is no picture, and shows the reader's
    // message.
    ASSERT_FALSE(ours.picture.empty()) << ours.message;
    EXPECT_EQ(ours.message, kGifNoError);
    EXPECT_TRUE(test::PixelsOf(ours.picture) == decoded.rgb);
  }
}

TEST(IndexedToGifFile, TransparentIndexAddsAGraphicControlBlock) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  const std::vector<uint8_t> indices = Noise(5, 3, 8, 256);
  ASSERT_TRUE(IndexedToGifFile(dir.File("t.gif"), indices.data(), 5, 3, 0, 17, palette.data()));
  const std::vector<uint8_t> bytes = test::ReadBytes(dir.File("t.gif"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  // The block has 4 data bytes: the flag for a transparent index, a delay of zero in two bytes,
  // and the index 17. The final 0 ends it.
  const std::vector<uint8_t> control = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 17, 0x00};
  // 13 bytes of header and 768 of colour table come first, so the block stands at offset 781,
  // ahead of the image descriptor.
  EXPECT_TRUE(std::equal(control.begin(), control.end(), bytes.begin() + 13 + 768));
  const test::GiflibImage decoded = test::DecodeWithGiflib(dir.File("t.gif"));
  EXPECT_EQ(decoded.transparent, 17);
  // Pixels of index 17 keep that index, as transparency is only declared in the control block.
  EXPECT_EQ(decoded.indices, indices);
}

TEST(IndexedToGifFile, RefusesBadArgumentsAndSizesBeyondSixteenBits) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  // Long enough for either size of 65536, so those cases are refused for the size and not for want
  // of pixels. 65536 is the first value that no longer fits in two bytes.
  const std::vector<uint8_t> indices(65536 * 2, 1);
  struct Case {
    const uint8_t* idx;
    int w, h;
    const uint8_t* palette;
  } cases[] = {{nullptr, 1, 1, palette.data()},
               {indices.data(), 1, 1, nullptr},
               {indices.data(), 65536, 1, palette.data()},
               {indices.data(), 1, 65536, palette.data()},
               {indices.data(), 0, 1, palette.data()}};
  for (const Case& c : cases) {
    EXPECT_FALSE(IndexedToGifFile(dir.File("x.gif"), c.idx, c.w, c.h, 0, -1, c.palette));
    EXPECT_EQ(GetLastCodecError(), 5);
  }
  // The arguments are acceptable here, so error 2 comes from the directory that does not exist.
  EXPECT_FALSE(
      IndexedToGifFile(dir.File("missing/x.gif"), indices.data(), 1, 1, 0, -1, palette.data()));
  EXPECT_EQ(GetLastCodecError(), 2);
}

TEST(IndexedToGifFile, CancelledWriteCompletesAShortenedFile) {
  test::TempDir dir;
  const Palette256 palette = DistinctPalette();
  const std::vector<uint8_t> indices = Noise(6, 5, 9, 256);
  // A nonzero result lets the writer go on and zero stops it, so the callback gives up once two
  // rows are done.
  GetCodecThreadState().progress = [](int done, int) { return done < 2 ? 1 : 0; };
  const bool ok = IndexedToGifFile(dir.File("c.gif"), indices.data(), 6, 5, 0, -1, palette.data());
  // The state belongs to the thread and outlives this test, so a callback left here would also
  // cancel later writes.
  GetCodecThreadState().progress = nullptr;
  // A cancelled write still returns true, and only the error code tells it from a full one.
  EXPECT_TRUE(ok);
  EXPECT_EQ(GetLastCodecError(), 14);
  const GifReadResult read = GIFRead(dir.File("c.gif"));
  ASSERT_FALSE(read.picture.empty()) << read.message;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const uint8_t* px = read.picture.row(y) + 3 * x;
      const int i = indices[static_cast<size_t>(y) * 6 + x];
      // Rows 0 and 1 hold their real colours and the rest read as black. No entry of the palette
      // is black, since blue 0 goes with green 255, so black cannot come from a written index.
      const std::vector<uint8_t> want =
          y < 2 ? std::vector<uint8_t>{palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]}
                : std::vector<uint8_t>{0, 0, 0};
      EXPECT_EQ(std::vector<uint8_t>(px, px + 3), want) << x << "," << y;
    }
}

}  // namespace
}  // namespace quillon
