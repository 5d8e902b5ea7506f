// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "codecs/codec_state.h"
#include "codecs/pcx_reader.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using Bytes = std::vector<uint8_t>;

// A picture of 0 x 0 with no bytes stands for a failed read, so ReadPng needs no separate success
// flag.
struct PngPicture {
  int width = 0;
  int height = 0;
  Bytes rgb;
};

// Uses libpng's simplified API in its fixed order: begin reads the header, the caller picks a
// format, finish fills the buffer. The size is stored only after finish succeeds, so on failure
// the caller's size checks fail before pixels are compared.
PngPicture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngPicture out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // Has to come before PNG_IMAGE_SIZE, which works out the byte count from the width, height and
  // format. RGB gives 3 bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

// Entries marked valid must decode at their listed size. Others may decode or fail, but a failure
// must carry code 22 or 1. Pictures with a reference under pcx/made/ref/ are also compared byte
// for byte.
TEST(PcxFileToRgb, CorpusFilesReadAsTheirSuitesDescribe) {
  int compared = 0;
  for (const test::CorpusEntry& e : test::CorpusEntries("pcx")) {
    SCOPED_TRACE(e.path);
    const RgbBuffer picture = PcxFileToRgb(test::CorpusPath(e.path));
    const int error = GetLastCodecError();
    if (e.status == "valid") {
      ASSERT_FALSE(picture.empty()) << "error " << error;
      EXPECT_EQ(picture.width, e.width);
      EXPECT_EQ(picture.height, e.height);
    }
    // Only entries not marked valid get here with an empty picture, because the assertion above
    // has already ended the test for the others.
    if (picture.empty()) {
      EXPECT_TRUE(error == 22 || error == 1) << error;
      continue;
    }
    // rfind with position 0 tests for a prefix without searching the rest of the string.
    if (e.reference.rfind("pcx/made/ref/", 0) != 0) continue;
    // The reference field may go on after a semicolon, and only the part before it is the path.
    // Without a semicolon find returns npos and substr keeps the whole string.
    const PngPicture expected =
        ReadPng(test::CorpusPath(e.reference.substr(0, e.reference.find(';'))));
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);
    EXPECT_TRUE(test::PixelsOf(picture) == expected.rgb);
    ++compared;
  }
  // Without this floor the test would pass even if the corpus were empty or its reference paths
  // changed.
  EXPECT_GE(compared, 8);
}

// The defaults describe a 1 x 1 picture with one 8-bit plane, so a case names just the fields it
// changes. Designated initializers must follow the declaration order, which makes the order of
// these fields matter.
struct Header {
  int version = 5;
  int bits = 8;
  int planes = 1;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  int bytesPerLine = 1;
  int manufacturer = 10;
};

// The 16-colour header palette of the crafted files: entry i = (16 i, 100 + i, 255 - i).
Bytes MakePcx(const Header& h, const Bytes& data, const Bytes& tail = {}) {
  // Header bytes not set below stay zero.
  Bytes b(128, 0);
  b[0] = static_cast<uint8_t>(h.manufacturer);
  b[1] = static_cast<uint8_t>(h.version);
  b[2] = 1;
  b[3] = static_cast<uint8_t>(h.bits);
  // Stores the low byte first and drops anything above 16 bits: 640 = 0x0280 becomes 0x80, 0x02.
  auto put16 = [&](int at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(4, h.xmin);
  put16(6, h.ymin);
  put16(8, h.xmax);
  put16(10, h.ymax);
  for (int i = 0; i < 16; ++i) {
    // The palette fills bytes 16 to 63. The largest red is 16 x 15 = 240, so no entry overflows a
    // byte.
    b[16 + 3 * i] = static_cast<uint8_t>(16 * i);
    b[17 + 3 * i] = static_cast<uint8_t>(100 + i);
    b[18 + 3 * i] = static_cast<uint8_t>(255 - i);
  }
  b[65] = static_cast<uint8_t>(h.planes);
  put16(66, h.bytesPerLine);
  // The tail goes last, so a 769-byte extended palette ends exactly at the end of the file.
  b.insert(b.end(), data.begin(), data.end());
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// Must stay in step with the palette loop in MakePcx, since the expected pixels are built from it.
Bytes HeaderColour(int i) {
  return {static_cast<uint8_t>(16 * i), static_cast<uint8_t>(100 + i),
          static_cast<uint8_t>(255 - i)};
}

Bytes Grey(int v) { return Bytes(3, static_cast<uint8_t>(v)); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The error code of the read can still be fetched after this returns, and the tests below rely on
// that.
RgbBuffer ReadCrafted(const Bytes& file) {
  test::TempDir dir;
  test::WriteBytes(dir.File("c.pcx"), file);
  return PcxFileToRgb(dir.File("c.pcx"));
}

// Both corners belong to the picture, so the width is xmax - xmin + 1: 639 - 0 + 1 = 640.
TEST(PcxFileToRgb, SizesAreInclusiveSixteenBitDifferences) {
  Header h{.xmin = 0, .ymin = 0, .xmax = 639, .ymax = 0, .bytesPerLine = 640};
  // The two top bits mark a run and the low six hold its length, so one run covers at most 63
  // bytes. Ten runs of 63 and one of 10 make the 640 bytes of the line.
  const RgbBuffer wide = ReadCrafted(MakePcx(
      h, {0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1,
          0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 63, 1, 0xC0 | 10, 1}));
  EXPECT_EQ(wide.width, 640);
  EXPECT_EQ(wide.height, 1);
  // xmin above xmax wraps around in 16 bits: 1 - 65535 + 1 = 3.
  Header wrap{.xmin = 65535, .ymin = 7, .xmax = 1, .ymax = 7, .bytesPerLine = 3};
  // Values below 0xC0 are not run bytes and stand for themselves, so three bytes give three
  // pixels.
  const RgbBuffer wrapped = ReadCrafted(MakePcx(wrap, {5, 6, 7}));
  EXPECT_EQ(wrapped.width, 3);
  EXPECT_EQ(wrapped.height, 1);
}

TEST(PcxFileToRgb, PalettesAndPlaneLayouts) {
  // The marker byte 12 and 256 entries of 3 bytes make 769 bytes.
  Bytes extended = {12};
  for (int i = 0; i < 256; ++i)
    extended.insert(extended.end(), {static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - i)});
  // In the 8-bit cases 200 is 0xC8, which would read as a run byte, so it is written as a run of
  // one: 0xC1, 200. Bytes(769, 1) has the length of a palette but starts with 1 instead of 12. In
  // the 4-bit case 0x1F, 0x70 splits into 1, 15, 7 and an unused half byte. Three planes follow
  // one another within a line, so 1 to 6 become (1, 3, 5) and (2, 4, 6).
  const struct {
    const char* name;
    Bytes file;
    int w, h;
    Bytes pixels;
  } cases[] = {
      {"8 bits with the extended palette",
       MakePcx({.xmax = 1, .bytesPerLine = 2}, {3, 0xC1, 200}, extended), 2, 1,
       Concat({{3, 7, 252}, {200, 7, 55}})},
      {"8 bits without the marker read as grey",
       MakePcx({.xmax = 1, .bytesPerLine = 2}, {3, 0xC1, 200}, Bytes(769, 1)), 2, 1,
       Concat({Grey(3), Grey(200)})},
      {"8 bits of version 3 ignore the extended palette",
       MakePcx({.version = 3, .xmax = 1, .bytesPerLine = 2}, {3, 0xC1, 200}, extended), 2, 1,
       Concat({Grey(3), Grey(200)})},
      {"8 bits in a file too short for the palette",
       MakePcx({.xmax = 1, .bytesPerLine = 2}, {3, 0xC1, 200}), 2, 1, Concat({Grey(3), Grey(200)})},
      // Width 10: the last two pixels come from the high bits of the second byte.
      {"1 bit, width 10", MakePcx({.bits = 1, .xmax = 9, .bytesPerLine = 2}, {0xA5, 0x80}), 10, 1,
       Concat({HeaderColour(1), HeaderColour(0), HeaderColour(1), HeaderColour(0), HeaderColour(0),
               HeaderColour(1), HeaderColour(0), HeaderColour(1), HeaderColour(1),
               HeaderColour(0)})},
      {"4 bits in one plane", MakePcx({.bits = 4, .xmax = 2, .bytesPerLine = 2}, {0x1F, 0x70}), 3,
       1, Concat({HeaderColour(1), HeaderColour(15), HeaderColour(7)})},
      // Four 1-bit planes, plane i giving bit i: pixel 0 = 1 + 4 = 5, pixel 1 = 2 + 8 = 10.
      {"4 planes of 1 bit",
       MakePcx({.bits = 1, .planes = 4, .xmax = 1, .bytesPerLine = 1}, {0x80, 0x40, 0x80, 0x40}), 2,
       1, Concat({HeaderColour(5), HeaderColour(10)})},
      {"24 bits in three planes",
       MakePcx({.planes = 3, .xmax = 1, .bytesPerLine = 2}, {1, 2, 3, 4, 5, 6}), 2, 1,
       Bytes{1, 3, 5, 2, 4, 6}},
      // A run of 3 sevens in a 1-byte line fills it; the rest of the run is lost
      // and the next line starts with a fresh run byte.
      {"run cut at the end of a line",
       MakePcx({.xmax = 0, .ymax = 1, .bytesPerLine = 1}, {0xC3, 0x07, 0x09}), 1, 2,
       Concat({Grey(7), Grey(9)})},
      {"blank monochrome palette reads black on white",
       [] {
         // 0x0F is four clear bits and then four set bits, hence four black pixels followed by
         // four white ones.
         Bytes f = MakePcx({.version = 2, .bits = 1, .xmax = 7, .bytesPerLine = 1}, {0x0F});
         // Clears entries 0 and 1, the two a 1-bit picture can use. With both black the picture
         // would show nothing, so the reader is expected to use black and white instead.
         std::fill(f.begin() + 16, f.begin() + 22, 0);
         return f;
       }(),
       8, 1,
       Concat({Grey(0), Grey(0), Grey(0), Grey(0), Grey(255), Grey(255), Grey(255), Grey(255)})},
  };
  for (const auto& c : cases) {
    const RgbBuffer picture = ReadCrafted(c.file);
    ASSERT_FALSE(picture.empty()) << c.name << ": error " << GetLastCodecError();
    EXPECT_EQ(picture.width, c.w) << c.name;
    EXPECT_EQ(picture.height, c.h) << c.name;
    EXPECT_EQ(test::PixelsOf(picture), c.pixels) << c.name;
  }
}

TEST(PcxFileToRgb, RefusesBadFilesBeforeAllocating) {
  // The case with 0xFF data could unpack to at most 100000 x 63 bytes, far too few for its size,
  // yet it expects 1 and not 22. The size limit therefore has to win over the check for missing
  // data. The cut line has 12 of its 20 bytes, and the cut run 0xC2 lacks its value byte.
  const struct {
    const char* name;
    Bytes file;
    int error;
  } cases[] = {
      {"short header", Bytes(100, 10), 22},
      {"not made by the right maker", MakePcx({.manufacturer = 11}, {0}), 22},
      {"version 1", MakePcx({.version = 1}, {0}), 22},
      {"version 4", MakePcx({.version = 4}, {0}), 22},
      {"version 6", MakePcx({.version = 6}, {0}), 22},
      {"2 bits", MakePcx({.bits = 2}, {0}), 22},
      {"3 planes of 1 bit", MakePcx({.bits = 1, .planes = 3}, {0, 0, 0}), 22},
      {"2 planes of 4 bits", MakePcx({.bits = 4, .planes = 2}, {0, 0}), 22},
      {"no planes", MakePcx({.planes = 0}, {0}), 22},
      {"lines shorter than the width", MakePcx({.xmax = 9, .bytesPerLine = 9}, Bytes(9, 0)), 22},
      {"data ending inside a line",
       MakePcx({.xmax = 9, .ymax = 1, .bytesPerLine = 10}, Bytes(12, 1)), 22},
      {"data ending inside a run", MakePcx({.xmax = 1, .bytesPerLine = 2}, {0xC2}), 22},
      {"more rows than the data can hold",
       MakePcx({.xmax = 9999, .ymax = 9999, .bytesPerLine = 10000}, Bytes(50, 0)), 22},
      {"larger than the program takes",
       MakePcx({.xmax = 65534, .ymax = 65535, .bytesPerLine = 65535}, Bytes(200000, 0xFF)), 1},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ReadCrafted(c.file).empty()) << c.name;
    EXPECT_EQ(GetLastCodecError(), c.error) << c.name;
  }
  EXPECT_TRUE(PcxFileToRgb("").empty());
  EXPECT_EQ(GetLastCodecError(), 5);
  EXPECT_TRUE(PcxFileToRgb("/nonexistent/x.pcx").empty());
  EXPECT_EQ(GetLastCodecError(), 2);

  // Returning 0 stops the read. This callback lets it go on until done reaches 1, so the three-row
  // picture is abandoned partway.
  GetCodecThreadState().progress = [](int done, int) { return done < 1 ? 1 : 0; };
  EXPECT_TRUE(ReadCrafted(MakePcx({.xmax = 0, .ymax = 2, .bytesPerLine = 1}, {1, 2, 3})).empty());
  // The callback sits in the thread state and would cancel later reads on this thread. The check
  // above is an EXPECT, so a failure there still reaches this reset.
  GetCodecThreadState().progress = nullptr;
  EXPECT_EQ(GetLastCodecError(), 14);
}

}  // namespace
}  // namespace quillon
