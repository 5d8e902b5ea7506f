// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "codecs/bmp_reader.h"
#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "support/png_reference.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Builds a BMP file with a 40-byte header around the given table and pixel bytes.
std::vector<uint8_t> MakeBmp(int w, int h, int bits, uint32_t compression,
                             const std::vector<uint8_t>& table, const std::vector<uint8_t>& data,
                             uint32_t clrUsed = 0) {
  std::vector<uint8_t> f(54 + table.size());
  f[0] = 'B';
  f[1] = 'M';
  WriteLe32(&f[2], static_cast<uint32_t>(f.size() + data.size()));
  WriteLe32(&f[10], static_cast<uint32_t>(f.size()));
  WriteLe32(&f[14], 40);
  WriteLe32(&f[18], static_cast<uint32_t>(w));
  WriteLe32(&f[22], static_cast<uint32_t>(h));
  WriteLe16(&f[26], 1);
  WriteLe16(&f[28], static_cast<uint32_t>(bits));
  WriteLe32(&f[30], compression);
  WriteLe32(&f[46], clrUsed);
  std::copy(table.begin(), table.end(), f.begin() + 54);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// A 256-entry table whose entry i is (R, G, B) = (i, 255 - i, 1).
std::vector<uint8_t> GreyTable(int entries) {
  std::vector<uint8_t> t;
  for (int i = 0; i < entries; ++i) {
    t.push_back(1);
    t.push_back(static_cast<uint8_t>(255 - i));
    t.push_back(static_cast<uint8_t>(i));
    t.push_back(0);
  }
  return t;
}

class BmpFile : public ::testing::Test {
 protected:
  RgbBuffer Read(const std::vector<uint8_t>& bytes) {
    test::WriteBytes(m_dir.File("t.bmp"), bytes);
    return BmpFileToRgb(m_dir.File("t.bmp"));
  }
  test::TempDir m_dir;
};

TEST_F(BmpFile, NegativeHeightReadsTopDownLikeBottomUp) {
  // 2 x 2 at 24 bits: rows of 6 bytes + 2 padding.
  std::vector<uint8_t> top = {1, 2, 3, 4, 5, 6, 0, 0};
  std::vector<uint8_t> bottom = {7, 8, 9, 10, 11, 12, 0, 0};
  std::vector<uint8_t> bottomUp = bottom;
  bottomUp.insert(bottomUp.end(), top.begin(), top.end());
  std::vector<uint8_t> topDown = top;
  topDown.insert(topDown.end(), bottom.begin(), bottom.end());
  RgbBuffer a = Read(MakeBmp(2, 2, 24, 0, {}, bottomUp));
  RgbBuffer b = Read(MakeBmp(2, -2, 24, 0, {}, topDown));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(test::PixelsOf(a), test::PixelsOf(b));
  EXPECT_EQ(a.data()[0], 3);  // R of the top-left pixel
}

TEST_F(BmpFile, SixteenBitsExpandFiveBitComponents) {
  RgbBuffer p = Read(MakeBmp(2, 1, 16, 0, {}, {0xFF, 0x7F, 0x00, 0x00}));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(test::PixelsOf(p), (std::vector<uint8_t>{255, 255, 255, 7, 7, 7}));
}

TEST_F(BmpFile, IndexPastColourTableReadsBlack) {
  RgbBuffer p = Read(MakeBmp(2, 1, 8, 0, GreyTable(2), {1, 200, 0, 0}, 2));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(test::PixelsOf(p), (std::vector<uint8_t>{1, 254, 1, 0, 0, 0}));
}

TEST_F(BmpFile, WidthZeroIsNoPictureWithoutError) {
  EXPECT_TRUE(Read(MakeBmp(0, 1, 24, 0, {}, {0, 0, 0, 0})).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecOk);
}

TEST_F(BmpFile, HeaderErrors) {
  std::vector<uint8_t> notBm = MakeBmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
  notBm[0] = 'X';
  std::vector<uint8_t> badBits = MakeBmp(1, 1, 7, 0, {}, {0, 0, 0, 0});
  std::vector<uint8_t> badCompression = MakeBmp(1, 1, 24, 4, {}, {0, 0, 0, 0});
  std::vector<uint8_t> rleMismatch = MakeBmp(1, 1, 4, 1, GreyTable(16), {0, 1});
  std::vector<uint8_t> shortHeader(20, 0);
  shortHeader[0] = 'B';
  shortHeader[1] = 'M';
  WriteLe32(&shortHeader[14], 40);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int error;
  } cases[] = {
      {"signature", notBm, kCodecBadBmp},
      {"bit count", badBits, kCodecBadBmp},
      {"compression", badCompression, kCodecBadBmp},
      {"rle depth mismatch", rleMismatch, kCodecBadBmp},
      {"short header", shortHeader, kCodecReadFailed},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Read(c.bytes).empty()) << c.name;
    EXPECT_EQ(GetLastCodecError(), c.error) << c.name;
  }
  EXPECT_TRUE(BmpFileToRgb(m_dir.File("missing.bmp")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecOpenFailed);
}

TEST_F(BmpFile, HugeDimensionsAreRefusedBeforeAllocating) {
  // Above the program's limit: out of memory; within it but more than the
  // file's bytes hold: a damaged file.
  const struct {
    int w, h, error;
  } cases[] = {{60000, 60000, kCodecNoMemory},
               {0x7FFFFFFF, 1, kCodecNoMemory},
               {1, -0x7FFFFFFF, kCodecNoMemory},
               {4000, 4000, kCodecBadBmp}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Read(MakeBmp(c.w, c.h, 24, 0, {}, {1, 2, 3, 4})).empty()) << c.w << "x" << c.h;
    EXPECT_EQ(GetLastCodecError(), c.error);
  }
}

TEST_F(BmpFile, Rle8RunThenEndOfBitmap) {
  RgbBuffer p = Read(MakeBmp(3, 1, 8, 1, GreyTable(256), {3, 5, 0, 1}));
  ASSERT_FALSE(p.empty()) << GetLastCodecError();
  EXPECT_EQ(test::PixelsOf(p), (std::vector<uint8_t>{5, 250, 1, 5, 250, 1, 5, 250, 1}));
}

TEST_F(BmpFile, Rle8EndOfLineOnLastLineEndsThePicture) {
  // Many encoders write an end of line before the end of the bitmap.
  RgbBuffer p = Read(MakeBmp(3, 1, 8, 1, GreyTable(256), {3, 5, 0, 0, 0, 1}));
  ASSERT_FALSE(p.empty()) << GetLastCodecError();
  EXPECT_EQ(p.data()[0], 5);
  // Without the end of bitmap the picture also ends there.
  EXPECT_FALSE(Read(MakeBmp(3, 1, 8, 1, GreyTable(256), {3, 5, 0, 0})).empty());
  // Pixel data after the picture has ended is still a bad file.
  EXPECT_TRUE(Read(MakeBmp(3, 1, 8, 1, GreyTable(256), {3, 5, 0, 0, 1, 5, 0, 1})).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadBmp);
}

TEST_F(BmpFile, RleErrors) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    int error;
  } cases[] = {
      {"run past the right edge", {4, 5, 0, 1}, kCodecBadBmp},
      {"delta below the picture", {0, 2, 0, 2, 0, 1}, kCodecBadBmp},
      {"no end of bitmap", {3, 5}, kCodecReadFailed},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Read(MakeBmp(3, 1, 8, 1, GreyTable(256), c.data)).empty()) << c.name;
    EXPECT_EQ(GetLastCodecError(), c.error) << c.name;
  }
}

TEST_F(BmpFile, Rle4AbsoluteRunOfThreeReturnsToCount) {
  // Absolute run of 3 (00 03, two data bytes), then an encoded run of 2 of
  // colour 0x45, then end of bitmap.
  RgbBuffer p = Read(MakeBmp(5, 1, 4, 2, GreyTable(16), {0, 3, 0x12, 0x30, 2, 0x45, 0, 1}));
  ASSERT_FALSE(p.empty()) << GetLastCodecError();
  std::vector<int> reds;
  for (int x = 0; x < 5; ++x) reds.push_back(p.data()[x * 3]);
  EXPECT_EQ(reds, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The valid BMPs of the corpus read at their expected size, and match the
// suite's reference rendering where it has one (opaque pixels; 16-bit 5-5-5
// files keep this reader's documented (c << 3) | 7 expansion).
TEST(BmpCorpus, ValidFilesReadAndMatchReferences) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("bmp")) {
    if (e.status != "valid") continue;
    RgbBuffer p = BmpFileToRgb(test::CorpusPath(e.path));
    // Embedded JPEG/PNG data and bit fields with alpha are not BMP pixel layouts we read.
    const bool unsupported = e.exercises.find("compression JPEG") != std::string::npos ||
                             e.exercises.find("compression PNG") != std::string::npos ||
                             e.exercises.find("BI_ALPHABITFIELDS") != std::string::npos ||
                             e.exercises.find("compression 6") != std::string::npos;
    if (unsupported) continue;
    ASSERT_FALSE(p.empty()) << e.path << " error " << GetLastCodecError();
    EXPECT_EQ(p.width, e.width) << e.path;
    EXPECT_EQ(p.height, e.height) << e.path;
    if (e.reference.empty() || e.reference.find(".png") == std::string::npos) continue;
    std::string ref = e.reference.substr(0, e.reference.find_first_of(" |;"));
    test::RgbaPicture r = test::ReadPngReference(test::CorpusPath(ref));
    if (r.width != p.width || r.height != p.height) continue;
    const bool fiveBit = e.exercises.find("16 bpp, compression none") != std::string::npos;
    int diffs = 0;
    for (int i = 0; i < p.width * p.height; ++i) {
      if (r.pixels[i * 4 + 3] != 255) continue;
      for (int c = 0; c < 3; ++c) {
        int a = p.data()[i * 3 + c], b = r.pixels[i * 4 + c];
        if (fiveBit ? std::abs(a - b) > 7 : a != b) ++diffs;
      }
    }
    EXPECT_EQ(diffs, 0) << e.path << " against " << ref;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

// Files of the suite that encode the same picture in different ways decode alike.
TEST(BmpCorpus, EncodingsOfOnePictureDecodeAlike) {
  const char* same[][2] = {
      {"bmp/bmpsuite/g/pal8.bmp", "bmp/bmpsuite/g/pal8topdown.bmp"},
      {"bmp/bmpsuite/g/pal8.bmp", "bmp/bmpsuite/g/pal8rle.bmp"},
      {"bmp/bmpsuite/g/pal8.bmp", "bmp/bmpsuite/g/pal8v4.bmp"},
      {"bmp/bmpsuite/g/pal8.bmp", "bmp/bmpsuite/g/pal8v5.bmp"},
      {"bmp/bmpsuite/g/pal4.bmp", "bmp/bmpsuite/g/pal4rle.bmp"},
      {"bmp/bmpsuite/g/rgb24.bmp", "bmp/bmpsuite/g/rgb32.bmp"},
      {"bmp/bmpsuite/g/rgb24.bmp", "bmp/bmpsuite/g/rgb32bf.bmp"},
  };
  for (auto& pair : same) {
    RgbBuffer a = BmpFileToRgb(test::CorpusPath(pair[0]));
    RgbBuffer b = BmpFileToRgb(test::CorpusPath(pair[1]));
    ASSERT_FALSE(a.empty()) << pair[0];
    ASSERT_FALSE(b.empty()) << pair[1];
    EXPECT_EQ(test::PixelsOf(a), test::PixelsOf(b)) << pair[0] << " vs " << pair[1];
  }
}

// Questionable and invalid files either fail with an error or read cleanly;
// the sanitizer build turns any out-of-bounds access into a failure.
TEST(BmpCorpus, BadFilesFailCleanly) {
  std::set<int> errors;
  for (const test::CorpusEntry& e : test::CorpusEntries("bmp")) {
    if (e.status == "valid") continue;
    RgbBuffer p = BmpFileToRgb(test::CorpusPath(e.path));
    if (p.empty()) errors.insert(GetLastCodecError());
  }
  EXPECT_TRUE(errors.count(kCodecBadBmp));
}

}  // namespace
}  // namespace quillon
