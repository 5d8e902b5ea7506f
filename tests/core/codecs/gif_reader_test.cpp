// SPDX-License-Identifier: MIT
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/gif_reader.h"
#include "codecs/gif_writer.h"
#include "gif_giflib.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds GIF files byte by byte and checks the picture and message that GIFRead returns for them.
// Head, Descriptor and Data each give one section of a file, and this operator joins them in file
// order, so a case can break or drop a single part. MapColours gives the pixels expected from the
// map that Head writes. Later tests use files from the GIF writer, from giflib and from the
// corpus, where giflib serves as the second opinion.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Copies the characters without a terminating zero, so Text("GIF8") is exactly four bytes.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Signature and logical screen; `packed` 0x80 | n adds a global map of 2 << n
// entries, entry i = (10 + i, 20 + i, 30 + i).
Bytes Head(const std::string& signature = "GIF89a", uint8_t packed = 0x81, uint8_t aspect = 0) {
  // The screen is 4 x 2 with the low byte first, followed by the packed byte, background index 0
  // and the aspect byte.
  Bytes b = Text(signature) + Bytes{4, 0, 2, 0, packed, 0, aspect};
  // The default 0x81 gives 2 << 1 = 4 entries; 0x00 leaves the map out.
  if (packed & 0x80)
    for (int i = 0; i < (2 << (packed & 7)); ++i)
      b = b + Bytes{static_cast<uint8_t>(10 + i), static_cast<uint8_t>(20 + i),
                    static_cast<uint8_t>(30 + i)};
  return b;
}

// Image separator, position (0, 0), then width and height with the low byte first: 20000 is 0x4E20
// and is stored as 20 4E. With bit 0x80 in packed, the caller must append the local map itself.
Bytes Descriptor(int w, int h, uint8_t packed = 0) {
  return {0x2C,
          0,
          0,
          0,
          0,
          static_cast<uint8_t>(w),
          static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(h),
          static_cast<uint8_t>(h >> 8),
          packed};
}

// Image data: the minimum code size, then the codes in one sub-block, then the
// empty sub-block. Codes widen as a decoder's table fills.
Bytes Data(int minCodeSize, const std::vector<int>& codes) {
  // The clear code is followed by the end code, and table entries start after both. Code size 2
  // gives clear 4, end 5, first free 6 and an initial width of 3 bits.
  const int clear = 1 << minCodeSize;
  int width = minCodeSize + 1;
  int nextFree = clear + 2;
  bool first = true;
  Bytes packed;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    // Codes fill bytes from the lowest bit up. At 3 bits, the codes 4, 0, 1 make 4 | 0 << 3 | 1 <<
    // 6 = 0x44 for the first byte, and one bit is left over for the next.
    acc |= static_cast<uint32_t>(c) << bits;
    for (bits += width; bits >= 8; bits -= 8, acc >>= 8)
      packed.push_back(static_cast<uint8_t>(acc));
    if (c == clear) {
      // A clear code empties the decoder's table, so the width returns to its start from the next
      // code on.
      width = minCodeSize + 1;
      nextFree = clear + 2;
      first = true;
    } else if (first) {
      // The first code after a clear has no predecessor to pair with and adds no table entry.
      first = false;
    } else if (nextFree < 4096 && ++nextFree >= (1 << width) && width < 12) {
      // Later codes add one entry each. With code size 2, the codes 0, 1, 2 after a clear move
      // nextFree from 6 to 7 and then 8; 8 no longer fits 3 bits, so the next code takes 4. The
      // width stops at 12.
      ++width;
    }
  }
  // The last byte may be partly filled; its upper bits stay zero.
  if (bits > 0) packed.push_back(static_cast<uint8_t>(acc));
  // The sub-block length is a single byte, so the codes must pack into at most 255 bytes.
  return Bytes{static_cast<uint8_t>(minCodeSize), static_cast<uint8_t>(packed.size())} + packed +
         Bytes{0};
}

// A 4 x 2 image of indices 0, 1, 2, 3, 3, 2, 1, 0 with code size 2 (clear 4, end 5).
Bytes GoodData() { return Data(2, {4, 0, 1, 2, 3, 3, 2, 1, 0, 5}); }

// One damaged file and the message it must produce.
struct MessageCase {
  const char* name;
  Bytes file;
  std::string message;  // "@" stands for the path
};

// Puts the path in place of the first "@"; a message without one is returned unchanged.
std::string WithPath(std::string message, const std::string& path) {
  if (auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, path);
  return message;
}

TEST(GIFRead, ReportsEachFailureWithItsMessage) {
  test::TempDir dir;
  // Each file is cut or wrong at one stage of reading. For example, 0x87 announces 256 map
  // entries, or 768 bytes, but only 10 follow. 20000 x 10000 passes the size limit that 65535 x
  // 65535 exceeds, and fails because a few data bytes cannot hold so many pixels. In the codes 4,
  // 1, 7 the next free code is still 6, so 7 refers to nothing.
  const MessageCase cases[] = {
      {"short magic", Text("GIF8"), std::string(kGifMagicReadError) + "@"},
      {"not a GIF", Text("GIX89a") + Bytes(20, 0),
       std::string(kGifNotGifBefore) + "@" + kGifNotGifAfter},
      {"capital A version", Text("GIF89A") + Bytes(20, 0), kGifBadVersion},
      {"other version", Text("GIF88a") + Bytes(20, 0), kGifBadVersion},
      {"short screen", Text("GIF87a") + Bytes{1, 0, 1}, kGifScreenReadError},
      {"short global map", Text("GIF87a") + Bytes{1, 0, 1, 0, 0x87, 0, 0} + Bytes(10, 0),
       kGifColourMapReadError},
      {"no image", Head() + Bytes{0x3B}, kGifUnexpectedEnd},
      {"ends after the introducer", Head() + Bytes{0x21}, kGifExtensionReadError},
      {"ends inside an extension", Head() + Bytes{0x21, 0xFE, 5, 'a', 'b'}, kGifUnexpectedEnd},
      {"short descriptor", Head() + Bytes{0x2C, 0, 0, 0, 0}, kGifSizeReadError},
      {"zero width", Head() + Descriptor(0, 2) + GoodData() + Bytes{0x3B}, kGifSizeReadError},
      {"zero height", Head() + Descriptor(4, 0) + GoodData() + Bytes{0x3B}, kGifSizeReadError},
      {"beyond the program's limit", Head() + Descriptor(65535, 65535) + GoodData(),
       kGifOutOfMemory},
      {"more pixels than the data can hold", Head() + Descriptor(20000, 10000) + GoodData(),
       kGifGlobalMapDecodeError},
      {"code size too large", Head() + Descriptor(4, 2) + Data(12, {}), kGifGlobalMapDecodeError},
      {"code size 11, code past the next free one",
       Head() + Descriptor(4, 2) + Data(11, {2048, 300, 4095}), kGifGlobalMapDecodeError},
      {"code size zero", Head() + Descriptor(4, 2) + Data(0, {}), kGifGlobalMapDecodeError},
      {"code past the next free one", Head() + Descriptor(4, 2) + Data(2, {4, 1, 7, 5}),
       kGifGlobalMapDecodeError},
      {"first code not a literal", Head() + Descriptor(4, 2) + Data(2, {4, 6, 5}),
       kGifGlobalMapDecodeError},
      {"corrupt with a local map",
       Head() + Descriptor(4, 2, 0x81) + Bytes(12, 7) + Data(2, {4, 1, 7}),
       kGifLocalMapDecodeError},
      {"short local map", Head() + Descriptor(4, 2, 0x87) + Bytes(12, 7), kGifLocalMapReadError},
  };
  for (const MessageCase& c : cases) {
    const std::string path = dir.File("m.gif");
    test::WriteBytes(path, c.file);
    const GifReadResult r = GIFRead(path);
    EXPECT_TRUE(r.picture.empty()) << c.name;
    EXPECT_EQ(r.message, WithPath(c.message, path)) << c.name;
  }
  // An empty name has a message of its own, distinct from that of a file that cannot be opened.
  EXPECT_EQ(GIFRead("").message, kGifNoName);
  EXPECT_EQ(GIFRead(dir.File("missing.gif")).message,
            std::string(kGifCannotOpen) + dir.File("missing.gif"));
}

// Must stay in step with the map in Head: index 3 gives (13, 23, 33).
std::vector<uint8_t> MapColours(const std::vector<int>& indices) {
  std::vector<uint8_t> rgb;
  for (int i : indices) {
    rgb.push_back(static_cast<uint8_t>(10 + i));
    rgb.push_back(static_cast<uint8_t>(20 + i));
    rgb.push_back(static_cast<uint8_t>(30 + i));
  }
  return rgb;
}

TEST(GIFRead, ReadsTheFirstImageAfterAnyExtensions) {
  test::TempDir dir;
  // An 11-byte identifier block, a 3-byte data block and the empty block that ends the extension.
  const Bytes application = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                             'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  // Marks index 3 as transparent. The expected pixels still show index 3 in its map colour, so
  // transparency must not change the picture.
  const Bytes control = {0x21, 0xF9, 4, 0x05, 10, 0, 3, 0};
  const Bytes shortControl = {0x21, 0xF9, 2, 0x05, 10, 0};
  // All pixels are index 3, so reading this image in place of the first would show at once.
  const Bytes second = Descriptor(4, 2) + Data(2, {4, 3, 3, 3, 3, 3, 3, 3, 3, 5});
  // The aspect byte n stands for a ratio of (n + 15) / 64: 49 gives 1, while 17 gives 0.5 and a
  // message alongside a complete picture. The stray bytes include 0x3B, the trailer, which does
  // not end the search for an image.
  struct Case {
    const char* name;
    Bytes file;
    std::string message;
  } cases[] = {
      {"plain", Head() + Descriptor(4, 2) + GoodData() + Bytes{0x3B}, kGifNoError},
      {"animated",
       Head() + application + control + Descriptor(4, 2) + GoodData() + control + second +
           Bytes{0x3B},
       kGifNoError},
      {"short control block", Head() + shortControl + Descriptor(4, 2) + GoodData(), kGifNoError},
      {"stray bytes before the image",
       Head() + Bytes{0x00, 0x3B, 0x77} + Descriptor(4, 2) + GoodData(), kGifNoError},
      {"square aspect byte", Head("GIF87a", 0x81, 49) + Descriptor(4, 2) + GoodData(), kGifNoError},
      {"non-square pixels", Head("GIF87a", 0x81, 17) + Descriptor(4, 2) + GoodData(),
       kGifNonSquarePixels},
      {"repeated clear codes",
       Head() + Descriptor(4, 2) + Data(2, {4, 4, 4, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 5}),
       kGifNoError},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File("a.gif");
    test::WriteBytes(path, c.file);
    const GifReadResult r = GIFRead(path);
    // The picture is tested and not the message, since a message can accompany a good picture.
    ASSERT_FALSE(r.picture.empty()) << c.name << ": " << r.message;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(r.picture.width, 4);
    EXPECT_EQ(r.picture.height, 2);
    EXPECT_EQ(test::PixelsOf(r.picture), MapColours({0, 1, 2, 3, 3, 2, 1, 0})) << c.name;
  }
}

TEST(GIFRead, AcceptsTheCodeSizeOneOfSomeTwoColourWriters) {
  test::TempDir dir;
  test::WriteBytes(dir.File("one.gif"),
                   Head() + Descriptor(4, 2) + Data(1, {2, 0, 1, 1, 0, 0, 1, 1, 0, 3}));
  const GifReadResult r = GIFRead(dir.File("one.gif"));
  ASSERT_FALSE(r.picture.empty()) << r.message;
  EXPECT_EQ(test::PixelsOf(r.picture), MapColours({0, 1, 1, 0, 0, 1, 1, 0}));
}

TEST(GIFRead, DataEndingEarlyLeavesTheRestBlack) {
  test::TempDir dir;
  struct Case {
    const char* name;
    Bytes data;
    int decoded;
  } cases[] = {
      {"end code", Data(2, {4, 0, 1, 2, 5}), 3},
      {"end code first", Data(2, {4, 5}), 0},
      {"no empty sub-block, file ends", Data(2, {4, 0, 1, 2, 3}), 4},
  };
  // Drops the empty sub-block that Data appends, so the file stops right after the codes.
  cases[2].data.pop_back();
  for (const Case& c : cases) {
    const std::string path = dir.File("e.gif");
    test::WriteBytes(path, Head() + Descriptor(4, 2) + c.data);
    const GifReadResult r = GIFRead(path);
    ASSERT_FALSE(r.picture.empty()) << c.name << ": " << r.message;
    std::vector<uint8_t> expected = MapColours({0, 1, 2, 3});
    // Keeps the decoded pixels and fills up with zeros: 3 decoded pixels leave 9 colour bytes and
    // 15 zeros out of 24.
    expected.resize(static_cast<size_t>(c.decoded) * 3);
    expected.resize(4 * 2 * 3, 0);
    EXPECT_EQ(test::PixelsOf(r.picture), expected) << c.name;
  }

  // A file of ours cut in the middle of its data.
  std::vector<uint8_t> indices(50 * 40);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 7919) % 251);
  Palette256 palette{};
  for (int i = 0; i < 256; ++i) palette[4 * i + 1] = 255;  // green: never black
  ASSERT_TRUE(IndexedToGifFile(dir.File("w.gif"), indices.data(), 50, 40, 0, -1, palette.data()));
  Bytes whole = test::ReadBytes(dir.File("w.gif"));
  // The cut has to fall after the colour map and inside the image data; the two checks on reached
  // below confirm that it does.
  whole.resize(whole.size() / 2);
  test::WriteBytes(dir.File("cut.gif"), whole);
  const GifReadResult cut = GIFRead(dir.File("cut.gif"));
  ASSERT_FALSE(cut.picture.empty()) << cut.message;
  const std::vector<uint8_t> px = test::PixelsOf(cut.picture);
  // Decoded pixels all have green 255, so the first one without it marks where decoding stopped.
  // From there on every byte must be zero.
  size_t reached = 0;
  while (reached < indices.size() && px[3 * reached + 1] == 255) ++reached;
  EXPECT_GT(reached, 0u);
  EXPECT_LT(reached, indices.size());
  EXPECT_TRUE(std::all_of(px.begin() + 3 * reached, px.end(), [](uint8_t b) { return b == 0; }));
}

TEST(GIFRead, AnEarlierFilesColourMapDoesNotCarryOver) {
  test::TempDir dir;
  test::WriteBytes(dir.File("a.gif"), Head() + Descriptor(4, 2) + GoodData());
  test::WriteBytes(dir.File("b.gif"), Head("GIF89a", 0x00) + Descriptor(4, 2) + GoodData());
  // This read has to come first: b.gif has no map at all, so colours left over from a.gif would
  // appear in its picture.
  ASSERT_FALSE(GIFRead(dir.File("a.gif")).picture.empty());
  const GifReadResult b = GIFRead(dir.File("b.gif"));
  ASSERT_FALSE(b.picture.empty());
  EXPECT_EQ(test::PixelsOf(b.picture), std::vector<uint8_t>(4 * 2 * 3, 0));
}

// Writes an interlaced file with giflib: rows in the order of the four passes.
void WriteInterlaced(const std::string& path, int w, int h) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[256];
  // The red of entry i is i, so the red of a decoded pixel gives its index directly.
  for (int i = 0; i < 256; ++i) colours[i] = GifColorType{static_cast<GifByteType>(i), 0, 0};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, w, h, true, nullptr);
  // First row and row distance of each pass. For height 9 the rows are written as 0, 8, then 4,
  // then 2, 6, then 1, 3, 5, 7. giflib stores lines in the order they are put, so the loop has to
  // do the interlacing.
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < h; y += step[pass]) {
      // Each row is filled with its own number, which lets the reader's placement be checked row
      // by row.
      std::fill(line.begin(), line.end(), static_cast<GifPixelType>(y));
      EGifPutLine(gif, line.data(), w);
    }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
}

TEST(GIFRead, InterlacedRowsLandInPlace) {
  test::TempDir dir;
  // Small heights leave some passes without rows: height 1 uses just the first, and 5 is the
  // smallest with a row in all four.
  for (int h : {1, 2, 3, 4, 5, 8, 9, 17, 30}) {
    WriteInterlaced(dir.File("i.gif"), 3, h);
    const GifReadResult r = GIFRead(dir.File("i.gif"));
    ASSERT_FALSE(r.picture.empty()) << h << ": " << r.message;
    for (int y = 0; y < h; ++y) EXPECT_EQ(r.picture.row(y)[0], y) << "height " << h << " row " << y;
  }
}

TEST(GIFRead, CorpusFilesReadAsGiflibReadsTheirFirstImage) {
  for (const test::CorpusEntry& e : test::CorpusEntries("gif")) {
    SCOPED_TRACE(e.path);
    const std::string path = test::CorpusPath(e.path);
    const GifReadResult ours = GIFRead(path);
    // Only valid files have to give a picture. Others may fail, provided that they report a
    // message, or may still be read.
    if (e.status == "valid") {
      ASSERT_FALSE(ours.picture.empty()) << ours.message;
    }
    if (ours.picture.empty()) {
      EXPECT_NE(ours.message, kGifNoError);
      continue;
    }
    const test::GiflibImage theirs = test::DecodeWithGiflib(path);
    if (!theirs.ok) continue;  // a damaged file giflib refuses; ours decoded what it could
    EXPECT_EQ(ours.picture.width, theirs.width);
    EXPECT_EQ(ours.picture.height, theirs.height);
    // This needs both decoders to agree that indices past the colour map are black. Comparing
    // inside EXPECT_TRUE keeps whole pixel buffers out of the failure output.
    EXPECT_TRUE(test::PixelsOf(ours.picture) == theirs.rgb);
  }
}

}  // namespace
}  // namespace quillon
