// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/codec_state.h"
#include "codecs/tiff_reader.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// libtiff's messages silenced for the object's life.
struct QuietLibtiff {
  // Each object puts back the handlers it saved when it dies, so a copy would restore them twice,
  // and the second time possibly over handlers set since. Copying is therefore ruled out.
  QuietLibtiff() = default;
  QuietLibtiff(const QuietLibtiff&) = delete;
  QuietLibtiff& operator=(const QuietLibtiff&) = delete;
  // The handlers are process-wide, so objects must end in the reverse order of their creation, as
  // nested locals do.
  ~QuietLibtiff() {
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
  }
  // TIFFSetErrorHandler installs its argument and returns the previous handler, so this one
  // initializer both silences libtiff and saves what the destructor needs.
  TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
  TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
};

// Whether libtiff's RGBA interface decodes this kind of image at all (it has no
// path for 3-bit grey, for instance); the reader leaves all decoding to it.
bool RgbaInterfaceTakes(const std::string& path) {
  // Declared before the file is opened, so that messages from TIFFOpen are silenced too, and
  // destroyed after TIFFClose has run.
  const QuietLibtiff quiet;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  char message[1024];
  // TIFFRGBAImageOK writes its reason for a refusal into the buffer, so one must be passed
  // although the text is not used. A file that does not open counts as not taken, and the && keeps
  // the null handle from the call.
  const bool ok = tif && TIFFRGBAImageOK(tif, message) == 1;
  if (tif) TIFFClose(tif);
  return ok;
}

// Runs every TIFF of the corpus through the reader, damaged ones included. Valid files that
// libtiff can decode must give the listed size, while the others may give a picture or an empty
// buffer with an expected error code.
TEST(TiffFileToRgb, CorpusFilesReadAsTheirSuitesDescribe) {
  int refusedByTheLibrary = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("tiff")) {
    SCOPED_TRACE(e.path);
    const RgbBuffer picture = TiffFileToRgb(test::CorpusPath(e.path));
    // Taken straight after the read, so that the value belongs to this file.
    const int error = GetLastCodecError();
    // Asking libtiff itself separates a format it has no path for from a reader that fails on a
    // decodable file. Only the second is an error here.
    if (e.status == "valid" && RgbaInterfaceTakes(test::CorpusPath(e.path))) {
      ASSERT_FALSE(picture.empty()) << "error " << error;
      EXPECT_EQ(picture.width, e.width);
      EXPECT_EQ(picture.height, e.height);
    }
    // Holds for every entry, whatever its status: an empty picture has to come with code 20 or 1.
    if (picture.empty()) {
      EXPECT_TRUE(error == 20 || error == 1) << error;
    }
    // A valid file with an empty picture gets here without a failure just when libtiff refused it,
    // as the ASSERT above ends the test otherwise.
    if (e.status == "valid" && picture.empty()) ++refusedByTheLibrary;
  }
  // The count is exact, so it has to be adjusted when the corpus gains or loses a valid file of
  // such a kind.
  EXPECT_EQ(refusedByTheLibrary, 2) << "only 3-bit grey and 24-bit samples have no RGBA path";
}

TEST(TiffFileToRgb, PixelsMatchTheSuitesReferenceRenderings) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("pnm")) {
    // The pnm entries serve other formats as well, so those whose reference names no TIFF are
    // passed over.
    if (e.reference.find(".tif") == std::string::npos) continue;
    // The reference may hold further text after a semicolon: "a.tif;b" gives "a.tif". Without a
    // semicolon find returns npos, and substr then takes the whole string.
    const std::string tiff = e.reference.substr(0, e.reference.find(';'));
    SCOPED_TRACE(tiff);
    const test::Pnm expected = test::ReadPnm(test::CorpusPath(e.path));
    const RgbBuffer picture = TiffFileToRgb(test::CorpusPath(tiff));
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);
    EXPECT_TRUE(test::PixelsOf(picture) == expected.rgb);
    ++compared;
  }
  // Without this count the test would pass even if the filter above matched nothing.
  EXPECT_EQ(compared, 3);
}

// The picture libtiff's whole-image interface gives (bottom row first, flipped).
std::vector<uint8_t> WholeImagePixels(const std::string& path) {
  // Returns an empty vector when the file does not open or libtiff reports a decoding error, and
  // the caller uses that to skip the file.
  const QuietLibtiff quiet;
  std::vector<uint8_t> rgb;
  if (TIFF* tif = TIFFOpen(path.c_str(), "r")) {
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // Widened before the multiplication, as a 32-bit product would wrap: 70000 x 70000 is
    // 4,900,000,000, above the 32-bit limit of 4,294,967,295.
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    // The last argument is stop-on-error. With 1 a damaged strip makes the whole call fail instead
    // of leaving a partly filled raster that would be compared as if complete.
    if (TIFFReadRGBAImage(tif, w, h, raster.data(), 1) == 1)
      for (uint32_t y = h; y-- > 0;)
        for (uint32_t x = 0; x < w; ++x) {
          // The raster's first row is the bottom of the picture, so y runs downwards: for h = 3
          // the rows are taken as 2, 1, 0. The loop compares y before decrementing it, which lets
          // the unsigned counter end at zero and skips an image with no rows.
          const uint32_t v = raster[static_cast<size_t>(y) * w + x];
          rgb.insert(rgb.end(),
                     {static_cast<uint8_t>(TIFFGetR(v)), static_cast<uint8_t>(TIFFGetG(v)),
                      static_cast<uint8_t>(TIFFGetB(v))});
        }
    TIFFClose(tif);
  }
  return rgb;
}

// Compares the reader's result byte for byte with a single whole-image call, so a row lost,
// repeated or out of order where two bands meet would show up.
TEST(TiffFileToRgb, ReadsInBandsTheBytesOfTheWholeImageInterface) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("tiff")) {
    const std::string path = test::CorpusPath(e.path);
    const std::vector<uint8_t> whole = WholeImagePixels(path);
    // Entries that are not valid, or that libtiff cannot decode without an error, have no full
    // picture to compare with.
    if (e.status != "valid" || whole.empty()) continue;
    SCOPED_TRACE(e.path);
    EXPECT_TRUE(test::PixelsOf(TiffFileToRgb(path)) == whole);
    ++compared;
  }
  // A lower bound, so the corpus may grow, while a change that makes most files be skipped still
  // fails the test.
  EXPECT_GE(compared, 70);
}

// Writes an 8-bit contiguous TIFF with `channels` samples (3 RGB, 4 RGB and
// associated alpha) and the given resolution tags.
void WriteTiff(const std::string& path, int w, int h, int channels,
               const std::vector<uint8_t>& samples, float xres, float yres, uint16_t unit,
               uint16_t compression = COMPRESSION_NONE, int rowsPerStrip = 0) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  // ASSERT leaves just this helper, not the test that called it, and it needs the helper to return
  // void.
  ASSERT_NE(tif, nullptr);
  // The layout tags must all be set before the first scanline is written, since libtiff fixes the
  // strip layout and the compression at that point.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Zero puts the whole picture in one strip. The damage test passes 4 for 48 rows and so gets 12
  // strips.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip > 0 ? rowsPerStrip : h);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (channels == 4) {
    // Declares the fourth sample as alpha already multiplied into the colours. The caller has to
    // supply samples for which that is true.
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, xres);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, yres);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
  // Rows are packed without padding, so row y starts at y * w * channels: in a 5-pixel row of 4
  // channels, row 2 starts at byte 40. The const_cast is there because TIFFWriteScanline takes a
  // non-const pointer.
  for (int y = 0; y < h; ++y)
    TIFFWriteScanline(
        tif, const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(y) * w * channels, y, 0);
  // Closing flushes the last strip and writes the directory, so the file can be read only after
  // this.
  TIFFClose(tif);
}

// The first file carries alpha and the second does not. In both cases the colour bytes must come
// back exactly as written, neither divided by alpha nor blended with a background.
TEST(TiffFileToRgb, KeepsColourValuesDropsAlphaAndStoresTheResolution) {
  test::TempDir dir;
  const int w = 5, h = 3;
  const RgbBuffer colours = test::RandomPicture(w, h, 4);
  std::vector<uint8_t> rgba;
  // The index advances by 3 over 15 pixels, from 0 to 42, so alpha runs from 200 to 242 and is
  // never fully opaque. A reader that applied alpha once more would change the colours.
  for (size_t i = 0; i < colours.size(); i += 3) {
    // Associated alpha: colour values never above alpha.
    const uint8_t a = static_cast<uint8_t>(200 + i % 50);
    // Integer scaling keeps each colour at or below alpha: with alpha 200, a colour of 255 becomes
    // 255 * 200 / 255 = 200.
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
  // A reference into the thread's codec state, not a copy, so the checks after the second read see
  // the new values through the same name.
  const TiffResolution& res = GetCodecThreadState().tiffReadResolution;
  EXPECT_EQ(res.unit, RESUNIT_INCH);
  // The fraction is cut, not rounded: 72.9 is stored as 72, and 300.5 as 300.
  EXPECT_EQ(res.x, 72);
  EXPECT_EQ(res.y, 300);

  // Other values and another unit than before, so that figures left over from the first file would
  // be noticed.
  WriteTiff(dir.File("b.tif"), w, h, 3, test::PixelsOf(colours), 11.0f, 12.0f, RESUNIT_CENTIMETER);
  const RgbBuffer rgb = TiffFileToRgb(dir.File("b.tif"));
  EXPECT_EQ(test::PixelsOf(rgb), test::PixelsOf(colours));
  EXPECT_EQ(res.unit, RESUNIT_CENTIMETER);
  EXPECT_EQ(res.x, 11);
  EXPECT_EQ(res.y, 12);
}

// The picture libtiff's own converter (tiff2rgba, stop-on-error off) makes of
// a file, top row first, as R, G, B.
std::vector<uint8_t> ConvertedByTiff2rgba(const std::string& path, const std::string& out) {
  std::vector<uint8_t> rgb;
  // The single quotes let paths contain spaces, but a path with a single quote in it would end the
  // quoting early.
  const std::string command = "tiff2rgba -c none '" + path + "' '" + out + "' 2>/dev/null";
  // A missing tool or a failed conversion gives an empty vector, which the caller's size check
  // reports.
  if (std::system(command.c_str()) != 0) return rgb;
  const QuietLibtiff quiet;
  if (TIFF* tif = TIFFOpen(out.c_str(), "r")) {
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    // With the origin asked for at the top left, the raster can be copied from front to back,
    // without the flip WholeImagePixels needs.
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1) == 1)
      for (const uint32_t v : raster)
        rgb.insert(rgb.end(), {static_cast<uint8_t>(TIFFGetR(v)), static_cast<uint8_t>(TIFFGetG(v)),
                               static_cast<uint8_t>(TIFFGetB(v))});
    TIFFClose(tif);
  }
  return rgb;
}

// Where the last strip of a little-endian file starts, how long it is, and
// where the file stores that length (the strip lengths being SHORTs).
struct StripPlace {
  uint64_t offset = 0;
  uint64_t length = 0;
  // Stays 0 when no SHORT entry for the strip lengths is found. Byte 0 belongs to the file header,
  // so 0 is not a real place for a length.
  size_t lengthAt = 0;
};
// libtiff supplies the strip's offset and length but not where the length itself is stored, so the
// directory is walked again in the raw bytes. The file must be little-endian with more than two
// strips, because one or two SHORTs would sit inside the entry instead of in an array.
StripPlace LastStrip(const std::string& path) {
  StripPlace place;
  const QuietLibtiff quiet;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return place;
  const uint32_t last = TIFFNumberOfStrips(tif) - 1;
  place.offset = TIFFGetStrileOffset(tif, last);
  place.length = TIFFGetStrileByteCount(tif, last);
  // Asked for while the file is still open, because the walk over the raw bytes starts from this
  // offset.
  const uint64_t ifd = TIFFCurrentDirOffset(tif);
  TIFFClose(tif);
  const std::vector<uint8_t> b = test::ReadBytes(path);
  // Reads n bytes as a little-endian number, starting from the highest: 0x34, 0x12 gives 0x1234.
  const auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n; i-- > 0;) v = v << 8 | b[at + i];
    return v;
  };
  // A directory is a 2-byte entry count followed by 12-byte entries, so with the directory at 8
  // the entries start at 10, 22 and so on. The value at e + 8 is the offset of the length array,
  // and strip 11 has its SHORT 22 bytes into it. The first condition keeps the walk inside the
  // file.
  for (size_t e = ifd + 2; e + 12 <= b.size() && e < ifd + 2 + 12 * le(ifd, 2); e += 12)
    if (le(e, 2) == TIFFTAG_STRIPBYTECOUNTS && le(e + 2, 2) == TIFF_SHORT)
      place.lengthAt = le(e + 8, 4) + 2 * last;
  return place;
}

TEST(TiffFileToRgb, KeepsTheGoodStripsOfADamagedFileAsLibtiffsConverterDoes) {
  const int w = 40, h = 48, rowsPerStrip = 4;  // 12 strips
  const size_t rowBytes = size_t{w} * 3;
  // 44 of the 48 rows, 5280 of 5760 bytes, lie in undamaged strips.
  const size_t goodBytes = (h - rowsPerStrip) * rowBytes;
  const RgbBuffer source = test::RandomPicture(w, h, 12);
  const std::vector<uint8_t> pixels = test::PixelsOf(source);
  const struct {
    const char* name;
    // The last strip claims bytes past the end of the file (libtiff reads none
    // of it), else the last two thirds of it are garbage.
    bool pastTheEnd;
  } cases[] = {{"garbage in the last strip", false}, {"last strip past the end of the file", true}};
  // Each round writes an intact file, damages its last strip in place, and then has both tiff2rgba
  // and the reader decode the same bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.File("lzw.tif");
    WriteTiff(path, w, h, 3, pixels, 72.0f, 72.0f, RESUNIT_INCH, COMPRESSION_LZW, rowsPerStrip);
    // The names bind by position, so they must follow the member order of StripPlace.
    const auto [offset, length, lengthAt] = LastStrip(path);
    // Ensures that both the part kept and the part overwritten have some length: at 31 bytes, 10
    // stay and 21 become garbage.
    ASSERT_GT(length, 30u);
    std::vector<uint8_t> bytes = test::ReadBytes(path);
    ASSERT_LE(offset + length, bytes.size());
    if (c.pastTheEnd) {
      bytes[lengthAt] = bytes[lengthAt + 1] = 0xFF;  // 65535 bytes, little-endian SHORT
    } else {
      // The first third stays intact so that some codes may still decode before the damage. For a
      // 600-byte strip the garbage starts at byte 200 of it.
      std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(offset + length / 3),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset + length), 0xFF);
    }
    test::WriteBytes(path, bytes);

    const std::vector<uint8_t> converted = ConvertedByTiff2rgba(path, dir.File("rgba.tif"));
    // An empty result means the converter failed. Stopping here also keeps the iterator ranges
    // below within the vector.
    ASSERT_EQ(converted.size(), pixels.size()) << "tiff2rgba reads the damaged file";
    const RgbBuffer picture = TiffFileToRgb(path);
    ASSERT_FALSE(picture.empty()) << GetLastCodecError();
    // A picture with a damaged strip still counts as a successful read.
    EXPECT_EQ(GetLastCodecError(), 0);
    const std::vector<uint8_t> read = test::PixelsOf(picture);
    ASSERT_EQ(read.size(), pixels.size());
    // The 11 good strips as stored, and as the converter gives them.
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + goodBytes, pixels.begin()));
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + goodBytes, converted.begin()));
    // Of the damaged strip, the rows libtiff decoded before the damage are kept;
    // the converter fills the rest from its previous strip, the reader leaves it black.
    int damagedRows = 0;
    // Visits the last four rows, from byte 5280 in steps of 120.
    for (size_t at = goodBytes; at < pixels.size(); at += rowBytes) {
      const auto row = [&](const std::vector<uint8_t>& v) {
        return std::vector<uint8_t>(v.begin() + at, v.begin() + at + rowBytes);
      };
      // A row that the converter got right shows how far libtiff decoded, and there the reader
      // must have the source pixels too. For the remaining rows only their number is taken, and
      // the reader's bytes are not compared.
      if (row(converted) == row(pixels))
        EXPECT_EQ(row(read), row(pixels));
      else
        ++damagedRows;
    }
    EXPECT_GT(damagedRows, 0) << "the damage reaches the pixels";
  }
}

// A little-endian TIFF of one 8-bit grey strip claiming the given size.
std::vector<uint8_t> TinyTiff(uint32_t w, uint32_t h) {
  // The header places the directory at byte 8, and the final 8, 0 is its entry count, which must
  // match the number of entry calls below.
  std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 8, 0};
  // Each entry holds one value, stored in the entry itself. Written low byte first, a SHORT lands
  // in the first two of the four value bytes, where TIFF expects it.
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
  // The pixels follow the header, the entry count, eight entries and the 4-byte end mark: 8 + 2 +
  // 96 + 4 = 110.
  entry(273, 4, 8 + 2 + 8 * 12 + 4);
  entry(278, 4, h);
  // The strip is 16 bytes long whatever size is claimed, so of the sizes the tests use just 4 x 4
  // is fully backed by data.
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
  // The two arrays start at 110, right behind the directory, and take 4 bytes a row each. For 4096
  // rows the shared pixels start at 110 + 32768 = 32878.
  const uint32_t arrays = 8 + 2 + 8 * 12 + 4;
  const uint32_t pixels = arrays + 8 * h;
  entry(256, 4, 1, w);
  entry(257, 4, 1, h);
  entry(258, 3, 1, 8);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  // With a count above 1 the value field is the offset of an array, so h has to be at least 2 here
  // and for the lengths below.
  entry(273, 4, h, arrays);
  entry(278, 4, 1, 1);
  entry(279, 4, h, arrays + 4 * h);
  put32(0);
  // Every strip points to the same row. At 4096 x 4096 the strips claim 16,777,216 bytes in a file
  // of 36,974.
  for (uint32_t i = 0; i < h; ++i) put32(pixels);
  for (uint32_t i = 0; i < h; ++i) put32(w);
  b.insert(b.end(), w, 0x80);
  return b;
}

// A little-endian TIFF of w x h 8-bit grey in 1 x 1 tiles, all naming the
// same byte; with `tables` false the tile tables hold one entry, far fewer
// than the tiles.
std::vector<uint8_t> TinyTilesTiff(uint32_t w, uint32_t h, bool tables) {
  const uint32_t tiles = tables ? w * h : 1;
  std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 10, 0};
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // With ten entries the single pixel is at 8 + 2 + 120 + 4 = 134, and the tables begin at 135.
  const uint32_t pixel = 8 + 2 + 10 * 12 + 4;
  const uint32_t arrays = pixel + 1;
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put(tag, 2);
    put(type, 2);
    put(count, 4);
    put(value, 4);
  };
  entry(256, 4, 1, w);
  entry(257, 4, 1, h);
  entry(258, 3, 1, 8);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  entry(277, 3, 1, 1);
  entry(322, 4, 1, 1);
  entry(323, 4, 1, 1);
  // A count of 1 fits in the entry, so without tables the value is the pixel's offset itself, and
  // the next entry holds the length 1. With tables both are offsets of SHORT arrays, which suffice
  // because 134 fits in 16 bits.
  entry(324, 3, tiles, tables ? arrays : pixel);
  entry(325, 3, tiles, tables ? arrays + 2 * tiles : 1);
  put(0, 4);
  b.push_back(0x80);
  if (tables) {
    // Two tables of 2 bytes a tile: 2100 x 2100 tiles take 17,640,000 bytes, reserved at once.
    b.reserve(b.size() + 4 * size_t{tiles});
    for (uint32_t i = 0; i < tiles; ++i) put(pixel, 2);
    for (uint32_t i = 0; i < tiles; ++i) put(1, 2);
  }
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
  // libtiff's tables of 2100 x 2100 tiles need more than the picture's budget;
  // 4096 x 4096 tiles need more bytes than the file has.
  test::WriteBytes(dir.File("tiles.tif"), TinyTilesTiff(2100, 2100, true));
  test::WriteBytes(dir.File("no-tables.tif"), TinyTilesTiff(4096, 4096, false));
  // Pairs each path with the code its read must leave. The empty path expects the same code as a
  // missing file.
  const struct {
    std::string path;
    int error;
  } cases[] = {{dir.File("missing.tif"), 2}, {dir.File("text.tif"), 20}, {dir.File("huge.tif"), 20},
               {dir.File("over.tif"), 1},    {dir.File("zero.tif"), 20}, {dir.File("shared.tif"), 20},
               {dir.File("tiles.tif"), 1},   {dir.File("no-tables.tif"), 20}, {"", 2}};
  for (const auto& c : cases) {
    EXPECT_TRUE(TiffFileToRgb(c.path).empty()) << c.path;
    EXPECT_EQ(GetLastCodecError(), c.error) << c.path;
  }
  const RgbBuffer ok = TiffFileToRgb(dir.File("ok.tif"));
  ASSERT_FALSE(ok.empty());
  // 4 x 4 pixels of 3 bytes make 48, with the grey value repeated in each channel.
  EXPECT_EQ(test::PixelsOf(ok), std::vector<uint8_t>(48, 0x80));

  // A return of 0 from the callback stops the read. It says so once done reaches 2, which must
  // discard the picture and leave code 14.
  GetCodecThreadState().progress = [](int done, int) { return done < 2 ? 1 : 0; };
  EXPECT_TRUE(TiffFileToRgb(dir.File("ok.tif")).empty());
  // The callback lives in the thread's state and would stop reads in later tests if it stayed set.
  GetCodecThreadState().progress = nullptr;
  EXPECT_EQ(GetLastCodecError(), 14);
}

TEST(TiffFileToRgb, LibraryMessagesAndTimingsGoToTheDebugOutput) {
  // The variable may be set in the environment the tests run in, so it is cleared before silence
  // is expected.
  unsetenv("QUILLON_DEBUG");
  testing::internal::CaptureStderr();
  // The results are ignored here. What counts is that reading these files writes nothing to
  // stderr.
  for (const char* broken :
       {"tiff/fuzz/colormap-shl-overflow.tiff", "tiff/made/seq-3c-8b-lzw_truncated_half.tiff",
        "tiff/pillow/tiff_wrong_bits_per_sample.tiff"})
    TiffFileToRgb(test::CorpusPath(broken));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv("QUILLON_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  const RgbBuffer picture = TiffFileToRgb(test::CorpusPath("tiff/libtiffpic/jello.tif"));
  const std::string lines = testing::internal::GetCapturedStderr();
  // Cleared before the first ASSERT, which could leave the test and hand the setting on to later
  // ones.
  unsetenv("QUILLON_DEBUG");
  ASSERT_FALSE(picture.empty());
  std::istringstream in(lines);
  std::string word;
  double value = 0, last = 0;
  // Expects three name and number pairs in this order. As last starts at 0, the times may not be
  // negative or fall from one stage to the next.
  for (const char* expected : {"alloc", "read", "post"}) {
    ASSERT_TRUE(in >> word >> value) << lines;
    EXPECT_EQ(word, expected);
    EXPECT_GE(value, last);
    last = value;
  }
  EXPECT_FALSE(in >> word) << lines;
  // Also requires the first stage to take less than a tenth of a second, since "0.03" matches and
  // "0.12" does not.
  EXPECT_NE(lines.find("alloc 0.0"), std::string::npos)
      << "seconds with two decimals, width 4: " << lines;
}

}  // namespace
}  // namespace quillon
