// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/codec_state.h"
#include "codecs/tiff_reader.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// A binary PPM, PGM or PBM file as R, G, B bytes (PBM 1 is black).
struct Pnm {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

Pnm ReadPnm(const std::string& path) {
  const std::vector<uint8_t> bytes = test::ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string magic;
  int maxval = 1;
  Pnm p;
  in >> magic >> p.width >> p.height;
  if (magic != "P4") in >> maxval;
  in.get();
  size_t at = static_cast<size_t>(in.tellg());
  const size_t pixels = static_cast<size_t>(p.width) * p.height;
  for (size_t i = 0; i < pixels; ++i) {
    if (magic == "P6") {
      for (int c = 0; c < 3; ++c) p.rgb.push_back(bytes[at + 3 * i + c]);
    } else if (magic == "P5") {
      for (int c = 0; c < 3; ++c) p.rgb.push_back(bytes[at + i]);
    } else {
      const size_t rowBytes = (static_cast<size_t>(p.width) + 7) / 8;
      const size_t x = i % p.width, y = i / p.width;
      const bool black = (bytes[at + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      for (int c = 0; c < 3; ++c) p.rgb.push_back(black ? 0 : 255);
    }
  }
  return p;
}

// libtiff's messages silenced for the object's life.
struct QuietLibtiff {
  QuietLibtiff() = default;
  QuietLibtiff(const QuietLibtiff&) = delete;
  QuietLibtiff& operator=(const QuietLibtiff&) = delete;
  ~QuietLibtiff() {
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
  }
  TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
  TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
};

// Whether libtiff's RGBA interface decodes this kind of image at all (it has no
// path for 3-bit grey, for instance); the reader leaves all decoding to it.
bool RgbaInterfaceTakes(const std::string& path) {
  const QuietLibtiff quiet;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  char message[1024];
  const bool ok = tif && TIFFRGBAImageOK(tif, message) == 1;
  if (tif) TIFFClose(tif);
  return ok;
}

TEST(TiffFileToRgb, CorpusFilesReadAsTheirSuitesDescribe) {
  int refusedByTheLibrary = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("tiff")) {
    SCOPED_TRACE(e.path);
    const RgbBuffer picture = TiffFileToRgb(test::CorpusPath(e.path));
    const int error = GetLastCodecError();
    if (e.status == "valid" && RgbaInterfaceTakes(test::CorpusPath(e.path))) {
      ASSERT_FALSE(picture.empty()) << "error " << error;
      EXPECT_EQ(picture.width, e.width);
      EXPECT_EQ(picture.height, e.height);
    }
    if (picture.empty()) {
      EXPECT_TRUE(error == 20 || error == 1) << error;
    }
    if (e.status == "valid" && picture.empty()) ++refusedByTheLibrary;
  }
  EXPECT_EQ(refusedByTheLibrary, 2) << "only 3-bit grey and 24-bit samples have no RGBA path";
}

TEST(TiffFileToRgb, PixelsMatchTheSuitesReferenceRenderings) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("pnm")) {
    if (e.reference.find(".tif") == std::string::npos) continue;
    const std::string tiff = e.reference.substr(0, e.reference.find(';'));
    SCOPED_TRACE(tiff);
    const Pnm expected = ReadPnm(test::CorpusPath(e.path));
    const RgbBuffer picture = TiffFileToRgb(test::CorpusPath(tiff));
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);
    EXPECT_TRUE(test::PixelsOf(picture) == expected.rgb);
    ++compared;
  }
  EXPECT_EQ(compared, 3);
}

// The picture libtiff's whole-image interface gives (bottom row first, flipped).
std::vector<uint8_t> WholeImagePixels(const std::string& path) {
  const QuietLibtiff quiet;
  std::vector<uint8_t> rgb;
  if (TIFF* tif = TIFFOpen(path.c_str(), "r")) {
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    if (TIFFReadRGBAImage(tif, w, h, raster.data(), 1) == 1)
      for (uint32_t y = h; y-- > 0;)
        for (uint32_t x = 0; x < w; ++x) {
          const uint32_t v = raster[static_cast<size_t>(y) * w + x];
          rgb.insert(rgb.end(),
                     {static_cast<uint8_t>(TIFFGetR(v)), static_cast<uint8_t>(TIFFGetG(v)),
                      static_cast<uint8_t>(TIFFGetB(v))});
        }
    TIFFClose(tif);
  }
  return rgb;
}

TEST(TiffFileToRgb, ReadsInBandsTheBytesOfTheWholeImageInterface) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("tiff")) {
    const std::string path = test::CorpusPath(e.path);
    const std::vector<uint8_t> whole = WholeImagePixels(path);
    if (e.status != "valid" || whole.empty()) continue;
    SCOPED_TRACE(e.path);
    EXPECT_TRUE(test::PixelsOf(TiffFileToRgb(path)) == whole);
    ++compared;
  }
  EXPECT_GE(compared, 70);
}

// Writes an 8-bit contiguous TIFF with `channels` samples (3 RGB, 4 RGB and
// associated alpha) and the given resolution tags.
void WriteTiff(const std::string& path, int w, int h, int channels,
               const std::vector<uint8_t>& samples, float xres, float yres, uint16_t unit) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
  if (channels == 4) {
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, xres);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, yres);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
  for (int y = 0; y < h; ++y)
    TIFFWriteScanline(
        tif, const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(y) * w * channels, y, 0);
  TIFFClose(tif);
}

TEST(TiffFileToRgb, KeepsColourValuesDropsAlphaAndStoresTheResolution) {
  test::TempDir dir;
  const int w = 5, h = 3;
  const RgbBuffer colours = test::RandomPicture(w, h, 4);
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < colours.size(); i += 3) {
    // Associated alpha: colour values never above alpha.
    const uint8_t a = static_cast<uint8_t>(200 + i % 50);
    for (int c = 0; c < 3; ++c)
      rgba.push_back(static_cast<uint8_t>(colours.data()[i + c] * a / 255));
    rgba.push_back(a);
  }
  WriteTiff(dir.File("a.tif"), w, h, 4, rgba, 72.9f, 300.5f, RESUNIT_INCH);
  const RgbBuffer picture = TiffFileToRgb(dir.File("a.tif"));
  ASSERT_FALSE(picture.empty()) << GetLastCodecError();
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < rgba.size(); i += 4)
    expected.insert(expected.end(), &rgba[i], &rgba[i] + 3);
  EXPECT_EQ(test::PixelsOf(picture), expected);
  const TiffResolution& res = GetCodecThreadState().tiffReadResolution;
  EXPECT_EQ(res.unit, RESUNIT_INCH);
  EXPECT_EQ(res.x, 72);
  EXPECT_EQ(res.y, 300);

  WriteTiff(dir.File("b.tif"), w, h, 3, test::PixelsOf(colours), 11.0f, 12.0f, RESUNIT_CENTIMETER);
  const RgbBuffer rgb = TiffFileToRgb(dir.File("b.tif"));
  EXPECT_EQ(test::PixelsOf(rgb), test::PixelsOf(colours));
  EXPECT_EQ(res.unit, RESUNIT_CENTIMETER);
  EXPECT_EQ(res.x, 11);
  EXPECT_EQ(res.y, 12);
}

// A little-endian TIFF of one 8-bit grey strip claiming the given size.
std::vector<uint8_t> TinyTiff(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 8, 0};
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    const uint8_t e[12] = {static_cast<uint8_t>(tag),
                           static_cast<uint8_t>(tag >> 8),
                           static_cast<uint8_t>(type),
                           0,
                           1,
                           0,
                           0,
                           0,
                           static_cast<uint8_t>(value),
                           static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 24)};
    b.insert(b.end(), e, e + 12);
  };
  entry(256, 4, w);
  entry(257, 4, h);
  entry(258, 3, 8);
  entry(259, 3, 1);
  entry(262, 3, 1);
  entry(273, 4, 8 + 2 + 8 * 12 + 4);
  entry(278, 4, h);
  entry(279, 4, 16);
  b.insert(b.end(), {0, 0, 0, 0});
  b.insert(b.end(), 16, 0x80);
  return b;
}

// A little-endian TIFF of w x h 8-bit grey, one row a strip, whose strips all
// name the same w bytes: strips inside the file that together claim far more
// bytes than the file has.
std::vector<uint8_t> SharedStripTiff(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 8, 0};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    b.insert(b.end(), {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                       static_cast<uint8_t>(type), 0});
    put32(count);
    put32(value);
  };
  const uint32_t arrays = 8 + 2 + 8 * 12 + 4;
  const uint32_t pixels = arrays + 8 * h;
  entry(256, 4, 1, w);
  entry(257, 4, 1, h);
  entry(258, 3, 1, 8);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  entry(273, 4, h, arrays);
  entry(278, 4, 1, 1);
  entry(279, 4, h, arrays + 4 * h);
  put32(0);
  for (uint32_t i = 0; i < h; ++i) put32(pixels);
  for (uint32_t i = 0; i < h; ++i) put32(w);
  b.insert(b.end(), w, 0x80);
  return b;
}

TEST(TiffFileToRgb, FailsCleanlyWithTheRightError) {
  test::TempDir dir;
  test::WriteBytes(dir.File("text.tif"), std::vector<uint8_t>(100, 'x'));
  test::WriteBytes(dir.File("huge.tif"), TinyTiff(16384, 16384));
  test::WriteBytes(dir.File("over.tif"), TinyTiff(70000, 70000));
  test::WriteBytes(dir.File("zero.tif"), TinyTiff(0, 4));
  test::WriteBytes(dir.File("ok.tif"), TinyTiff(4, 4));
  test::WriteBytes(dir.File("shared.tif"), SharedStripTiff(4096, 4096));
  const struct {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.tif"), 2}, {dir.File("text.tif"), 20}, {dir.File("huge.tif"), 20},
               {dir.File("over.tif"), 1},    {dir.File("zero.tif"), 20}, {dir.File("shared.tif"), 20},
               {"", 2}};
  for (const auto& c : cases) {
    EXPECT_TRUE(TiffFileToRgb(c.path).empty()) << c.path;
    EXPECT_EQ(GetLastCodecError(), c.error) << c.path;
  }
  const RgbBuffer ok = TiffFileToRgb(dir.File("ok.tif"));
  ASSERT_FALSE(ok.empty());
  EXPECT_EQ(test::PixelsOf(ok), std::vector<uint8_t>(48, 0x80));

  GetCodecThreadState().progress = [](int done, int) { return done < 2 ? 1 : 0; };
  EXPECT_TRUE(TiffFileToRgb(dir.File("ok.tif")).empty());
  GetCodecThreadState().progress = nullptr;
  EXPECT_EQ(GetLastCodecError(), 14);
}

TEST(TiffFileToRgb, LibraryMessagesAndTimingsGoToTheDebugOutput) {
  unsetenv("QUILLON_DEBUG");
  testing::internal::CaptureStderr();
  for (const char* broken :
       {"tiff/fuzz/colormap-shl-overflow.tiff", "tiff/made/seq-3c-8b-lzw_truncated_half.tiff",
        "tiff/pillow/tiff_wrong_bits_per_sample.tiff"})
    TiffFileToRgb(test::CorpusPath(broken));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv("QUILLON_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  const RgbBuffer picture = TiffFileToRgb(test::CorpusPath("tiff/libtiffpic/jello.tif"));
  const std::string lines = testing::internal::GetCapturedStderr();
  unsetenv("QUILLON_DEBUG");
  ASSERT_FALSE(picture.empty());
  std::istringstream in(lines);
  std::string word;
  double value = 0, last = 0;
  for (const char* expected : {"alloc", "read", "post"}) {
    ASSERT_TRUE(in >> word >> value) << lines;
    EXPECT_EQ(word, expected);
    EXPECT_GE(value, last);
    last = value;
  }
  EXPECT_FALSE(in >> word) << lines;
  EXPECT_NE(lines.find("alloc 0.0"), std::string::npos)
      << "seconds with two decimals, width 4: " << lines;
}

}  // namespace
}  // namespace quillon
