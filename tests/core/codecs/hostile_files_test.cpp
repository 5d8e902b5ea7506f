// SPDX-License-Identifier: MIT
// Files that once cost gigabytes or seconds to read fail cleanly or read a
// bounded picture, within a bounded memory. Each test runs in its own process,
// so its peak resident size is what the read cost.
#include "support/hostile_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/gif_messages.h"
#include "codecs/tiff_reader.h"
#include "exchange/image_reader.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// ru_maxrss counts KiB on Linux, so this is 512 MiB.
constexpr long kMaxResidentKiB = 512 * 1024;

// The peak never falls again, so memory that a read took and gave back still counts.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class HostileFileTest : public ::testing::Test {
 protected:
  // The file's bytes are built in memory and written out before the read, so making them also
  // counts towards the peak that TearDown checks.
  ImageReadResult Read(const HostileFile& file) {
    const std::string path = dir.File(std::string(file.name) + file.ending);
    WriteBytes(path, file.make());
    return ReadImageFile(path);
  }
  const HostileFile& Named(const std::string& name) {
    for (const HostileFile& f : HostileFiles())
      if (name == f.name) return f;
    // A misspelt name ends the test with an exception instead of reading some other file.
    throw std::invalid_argument(name);
  }
  // Runs after the test body even when an ASSERT ended it early, so the memory limit holds for
  // failed reads too.
  void TearDown() override { EXPECT_LT(PeakResidentKiB(), kMaxResidentKiB); }
  TempDir dir;
};

TEST_F(HostileFileTest, TextChunksAreKeptWithinTheirCaps) {
  const ImageReadResult read = Read(Named("png-text"));
  ASSERT_FALSE(read.picture.empty()) << read.error;
  EXPECT_EQ(read.picture.width, 1);
  // The read leaves its text chunks in the state of this thread. The picture is still returned, so
  // chunks beyond the caps do not make the read fail.
  const std::vector<PngTextChunk>& text = GetCodecThreadState().pngReadText;
  EXPECT_LE(text.size(), 16u);
  size_t bytes = 0;
  for (const PngTextChunk& t : text) bytes += t.key.size() + t.text.size();
  // Keys and texts together stay within 1,048,576 bytes.
  EXPECT_LE(bytes, size_t{1} << 20);
}

TEST_F(HostileFileTest, ReadsThatPassTheBudgetOrTheFilesBytesFail) {
  const struct {
    const char* name;
    int error;
  } cases[] = {{"jpeg-progressive", kCodecNoMemory},  // coefficients beyond the budget
               {"bmp-rle", kCodecBadBmp},             // fewer bytes than rows
               {"tiff-fax", kCodecBadTiff}};          // the data do not decode
  for (const auto& c : cases) {
    const ImageReadResult read = Read(Named(c.name));
    EXPECT_TRUE(read.picture.empty()) << c.name;
    EXPECT_EQ(read.codecError, c.error) << c.name;
  }
}

TEST_F(HostileFileTest, GifsFailBeforeOrWhileDecodingWithoutTheirFullPicture) {
  // Both files must end with the same message, whether the size or the compressed data is at
  // fault.
  for (const char* name : {"gif-size", "gif-lzw"}) {
    const ImageReadResult read = Read(Named(name));
    EXPECT_TRUE(read.picture.empty()) << name;
    EXPECT_EQ(read.error, kGifGlobalMapDecodeError) << name;
  }
}

// A TIFF of w x h grey pixels with the given compression, written by libtiff.
bool WriteCompressedTiff(const std::string& path, uint16_t compression, uint16_t orientation) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return false;
  constexpr uint32_t kW = 8, kH = 4;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
  // Four rows at two per strip make two strips, so a reader has to pass from one to the next.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  // When libtiff turns the compression down, no row is written, but the handle is still closed and
  // false tells the caller to leave the case out.
  const bool set = TIFFSetField(tif, TIFFTAG_COMPRESSION, compression) == 1;
  uint8_t row[kW];
  for (uint32_t y = 0; y < kH && set; ++y) {
    // The largest value is 3 * 40 + 7 = 127, so nothing wraps and the 32 pixels all differ.
    for (uint32_t x = 0; x < kW; ++x) row[x] = static_cast<uint8_t>(y * 40 + x);
    TIFFWriteScanline(tif, row, y, 0);
  }
  TIFFClose(tif);
  return set;
}

TEST(TiffCompressions, OnlyThoseOfPicturesAreRead) {
  TempDir dir;
  // The handler is shared by the whole process. It is silenced for the refusals expected here, and
  // the old one is put back after the loop.
  const TIFFErrorHandler quiet = TIFFSetErrorHandler(nullptr);
  const struct {
    uint16_t compression;
    bool read;
  } cases[] = {{COMPRESSION_NONE, true},     {COMPRESSION_LZW, true},
               {COMPRESSION_PACKBITS, true}, {COMPRESSION_ADOBE_DEFLATE, true},
               {COMPRESSION_ZSTD, false},    {COMPRESSION_LZMA, false},
               {COMPRESSION_WEBP, false}};
  // Counts the refusals really tested. Cases that could not be written are skipped, and without
  // this count the test could pass having refused nothing.
  int refused = 0;
  for (const auto& c : cases) {
    const std::string path = dir.File("c" + std::to_string(c.compression) + ".tif");
    if (!WriteCompressedTiff(path, c.compression, ORIENTATION_TOPLEFT)) continue;  // not linked
    const RgbBuffer picture = TiffFileToRgb(path);
    EXPECT_EQ(picture.empty(), !c.read) << c.compression;
    if (!c.read) {
      EXPECT_EQ(GetLastCodecError(), kCodecBadTiff);
      ++refused;
    } else {
      // The last pixel of the last row, stored as 3 * 40 + 7 = 127. Its red byte is at 3 * 7, as
      // the picture has three bytes per pixel.
      EXPECT_EQ(picture.row(3)[3 * 7], 127) << c.compression;
    }
  }
  TIFFSetErrorHandler(quiet);
  EXPECT_GT(refused, 0) << "libtiff links none of the refused compressions";
}

TEST(TiffOrientations, AnotherOrientationReadsAsTheWholeImageInterfaceGivesIt) {
  TempDir dir;
  // Both files store the same rows in the same order and differ only in the orientation tag, so
  // any difference between the pictures comes from how the tag is read.
  ASSERT_TRUE(WriteCompressedTiff(dir.File("top.tif"), COMPRESSION_NONE, ORIENTATION_TOPLEFT));
  ASSERT_TRUE(WriteCompressedTiff(dir.File("bottom.tif"), COMPRESSION_NONE, ORIENTATION_BOTLEFT));
  const RgbBuffer top = TiffFileToRgb(dir.File("top.tif"));
  const RgbBuffer bottom = TiffFileToRgb(dir.File("bottom.tif"));
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  // Stored bottom row first, the picture is the same rows upside down.
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(PixelsOf(top.row(y), 24), PixelsOf(bottom.row(3 - y), 24)) << y;
}

}  // namespace
}  // namespace quillon::test
