// SPDX-License-Identifier: MIT
#include "exchange/export_image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/gif_reader.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "document_fixture.h"
#include "platform/recording_user_messages.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// A picture with a few hundred colours and soft gradients, so quantising matters.
RgbBuffer Gradient(int w, int h) {
  RgbBuffer picture = RgbBuffer::Allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = picture.row(y) + x * 3;
      // The width and height must be at least 2, since a single column or row would divide by zero
      // here and below.
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      // The values climb in steps of 4 up to 252 and fall back to 0 at every 64th diagonal. In the
      // 61x37 picture used below, x + y reaches 96, so there is one such hard edge.
      p[2] = static_cast<uint8_t>((x + y) % 64 * 4);
    }
  return picture;
}

// The defaults describe a file that could not be read: a colour type of -1 matches no real PNG
// type, so comparisons with it fail.
struct PngFacts {
  int bitDepth = 0;
  int colourType = -1;
  int paletteEntries = 0;
};

PngFacts ReadPngFacts(const std::string& path) {
  PngFacts facts;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return facts;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value. The block is then skipped,
  // but the read structures and the file are still released below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    // Reads the chunks in front of the pixel data. That includes the palette, so no pixels need
    // decoding.
    png_read_info(png, info);
    facts.bitDepth = png_get_bit_depth(png, info);
    facts.colourType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    // A zero result means that the file has no palette, and the count is then set explicitly.
    if (png_get_PLTE(png, info, &palette, &facts.paletteEntries) == 0) facts.paletteEntries = 0;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return facts;
}

// Stays false until giflib has decoded the whole file with at least one image, so a good header
// alone is not enough.
struct GifFacts {
  bool read = false;
  int width = 0;
  int height = 0;
  int colours = 0;
  std::string version;
};

GifFacts ReadGifFacts(const std::string& path) {
  GifFacts facts;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return facts;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
    facts.read = true;
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    facts.colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  }
  DGifCloseFile(gif, &error);
  // The version is taken from the first six bytes of the file itself, where a GIF keeps its
  // signature.
  const std::vector<uint8_t> bytes = ReadBytes(path);
  facts.version.assign(bytes.begin(), bytes.begin() + 6);
  return facts;
}

// Mean channel difference between two pictures of the same size.
double MeanDifference(const RgbBuffer& a, const RgbBuffer& b) {
  double sum = 0;
  // The bytes are widened to int before the subtraction, so a negative difference reaches abs
  // intact. The loop runs over the size of the first picture, so the second must be at least as
  // large.
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a.data()[i] - b.data()[i]);
  return sum / static_cast<double>(a.size());
}

// Largest channel difference between two pictures of the same size.
int MaxDifference(const RgbBuffer& a, const RgbBuffer& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::abs(a.data()[i] - b.data()[i]));
  return worst;
}

class ExportChoicesTest : public ::testing::Test {
 protected:
  RgbBuffer picture = Gradient(61, 37);
  TempDir dir;
  RecordingUserMessages messages;

  // For exports that must succeed: it checks the outcome and the absence of messages, then hands
  // back the path for reading. The messages are not cleared here, so one left by an earlier export
  // in the same test fails too.
  std::string Export(int choice, const std::string& name) {
    const std::string path = dir.File(name);
    EXPECT_EQ(
        ExportPicture(path, choice, picture.data(), picture.width, picture.height, 90, messages),
        ExportOutcome::kWritten)
        << choice;
    EXPECT_TRUE(messages.messages().empty());
    return path;
  }
};

TEST_F(ExportChoicesTest, JpegReadsBackCloseToThePicture) {
  for (int choice : {1, 0, 8, -3}) {  // 1 and every index outside 2..7
    // Adding 10 gives each choice its own file name without a minus sign: -3 becomes out7. The
    // .png ending has no effect on the format.
    const std::string path = Export(choice, "out" + std::to_string(choice + 10) + ".png");
    const RgbBuffer read = JpegFileToRgb(path);
    ASSERT_FALSE(read.empty()) << choice;
    EXPECT_EQ(read.width, 61);
    // JPEG loses detail, so the average difference is limited instead of asking for equal pixels.
    EXPECT_LE(MeanDifference(read, picture), 6);
  }
}

TEST_F(ExportChoicesTest, Png24ReadsBackExactlyAsEightBitRgb) {
  const std::string path = Export(kExportPng24, "out.jpg");  // the name does not pick the format
  EXPECT_EQ(PixelsOf(PngFileToRgb(path)), PixelsOf(picture));
  const PngFacts facts = ReadPngFacts(path);
  EXPECT_EQ(facts.bitDepth, 8);
  EXPECT_EQ(facts.colourType, PNG_COLOR_TYPE_RGB);
}

TEST_F(ExportChoicesTest, Png8HasAPaletteOf256) {
  const std::string path = Export(kExportPng8, "out.png");
  const PngFacts facts = ReadPngFacts(path);
  EXPECT_EQ(facts.bitDepth, 8);
  EXPECT_EQ(facts.colourType, PNG_COLOR_TYPE_PALETTE);
  // The palette is stored with its full 256 entries.
  EXPECT_EQ(facts.paletteEntries, 256);
  const RgbBuffer read = PngFileToRgb(path);
  ASSERT_FALSE(read.empty());
  EXPECT_LE(MaxDifference(read, picture), 64);
}

TEST_F(ExportChoicesTest, BmpChoicesHaveTheirDepthAndPaletteSize) {
  struct Case {
    int choice;
    int bits;
    uint32_t colours;
    // The largest channel difference allowed. It is 0 for 24 bits, which must be exact, and grows
    // as the palette shrinks.
    int tolerance;
  };
  for (const Case& c : {Case{kExportBmp24, 24, 0, 0}, Case{kExportBmp8, 8, 256, 64},
                        Case{kExportBmp4, 4, 16, 128}}) {
    const std::string path = Export(c.choice, "out" + std::to_string(c.choice) + ".bmp");
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 54u);
    // The 14-byte file header is followed by a 40-byte info header, 54 bytes together. The bit
    // depth lies 14 bytes into the info header and the number of palette colours 32 bytes into it,
    // hence offsets 28 and 46.
    EXPECT_EQ(ReadLe16(&bytes[28]), c.bits);
    EXPECT_EQ(ReadLe32(&bytes[46]), c.colours);
    const RgbBuffer read = BmpFileToRgb(path);
    ASSERT_FALSE(read.empty());
    EXPECT_LE(MaxDifference(read, picture), c.tolerance) << c.choice;
    if (c.choice == kExportBmp4) {
      std::set<uint32_t> distinct;
      // Packs the three channels into one 24-bit number so that the set counts whole colours and
      // not single bytes.
      for (size_t i = 0; i < read.size(); i += 3)
        distinct.insert(read.data()[i] << 16 | read.data()[i + 1] << 8 | read.data()[i + 2]);
      EXPECT_LE(distinct.size(), 16u);
    }
  }
}

TEST_F(ExportChoicesTest, GifIsReadByGiflibAndOurReaderWith256Colours) {
  const std::string path = Export(kExportGif, "out.gif");
  const GifFacts facts = ReadGifFacts(path);
  ASSERT_TRUE(facts.read);
  EXPECT_EQ(facts.width, 61);
  EXPECT_EQ(facts.height, 37);
  EXPECT_EQ(facts.colours, 256);
  EXPECT_EQ(facts.version, "GIF87a");
  // The project's own reader has to accept the file as well as giflib, so a writer and reader that
  // share a mistake would not go unnoticed.
  const GifReadResult ours = GIFRead(path);
  ASSERT_FALSE(ours.picture.empty()) << ours.message;
  EXPECT_LE(MaxDifference(ours.picture, picture), 64);
}

TEST_F(ExportChoicesTest, AOnePixelGifIsGif87aWithA256EntryTable) {
  // A single colour would fit a far smaller table, but the writer still has to produce all 256
  // entries.
  picture = SolidPicture(1, 1, 10, 20, 30);
  const GifFacts facts = ReadGifFacts(Export(kExportGif, "one.gif"));
  EXPECT_TRUE(facts.read);
  EXPECT_EQ(facts.colours, 256);
  EXPECT_EQ(facts.version, "GIF87a");
}

TEST_F(ExportChoicesTest, AWriterFailureIsToldAndKeepsAnExistingFile) {
  for (int choice = 1; choice <= 7; ++choice) {
    messages.Clear();
    // The folder does not exist, so each of the seven formats fails when its file is opened and
    // must give the same kind of message.
    const std::string path = dir.File("missing/out.bin");
    EXPECT_EQ(ExportPicture(path, choice, picture.data(), 61, 37, 80, messages),
              ExportOutcome::kWriteFailed);
    ASSERT_EQ(messages.messages().size(), 1u) << choice;
    EXPECT_EQ(messages.messages()[0],
              FormatCodecError(kCodecOpenFailed) + "\n" + path + ": No such file or directory")
        << choice;
  }
  const std::string kept = dir.File("kept.bmp");
  WriteBytes(kept, {1, 2, 3});
  messages.Clear();
  // This time the path is good and the pixels are null. The existing file must survive, so it may
  // not be emptied before the input has been checked.
  EXPECT_EQ(ExportPicture(kept, kExportBmp24, nullptr, 61, 37, 80, messages),
            ExportOutcome::kWriteFailed);
  EXPECT_EQ(ReadBytes(kept), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(ExportChoicesTest, AFullDiskIsAWriteFailureWithTheSystemsReasonInEveryFormat) {
  // Random pixels do not compress: the writers fill the disk while writing.
  const RgbBuffer noise = RandomPicture(200, 200, 7);
  const std::string path = dir.File("full.out");
  for (int choice = kExportJpeg; choice <= kExportGif; ++choice) {
    WriteBytes(path, {1, 2, 3});
    messages.Clear();
    {
      // Even the smallest BMP passes this limit: at 4 bits a pixel, 200x200 takes 20000 bytes
      // before any header or palette. The limit lasts only for this block, so the old contents can
      // be put back for the next format.
      FileSizeLimit full(20000);
      EXPECT_EQ(ExportPicture(path, choice, noise.data(), 200, 200, 80, messages),
                ExportOutcome::kWriteFailed);
    }
    ASSERT_EQ(messages.messages().size(), 1u) << choice;
    // A size limit makes the system answer "File too large", where a disk that is really full
    // would give another reason.
    EXPECT_EQ(messages.messages()[0],
              FormatCodecError(kCodecWriteFailed) + "\n" + path + ": File too large")
        << choice;
    // The failure comes after writing has begun, yet the earlier three bytes must still be there.
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  }
}

TEST(ExportChoiceNamesTest, CommandLineNamesAndExtensions) {
  struct Case {
    const char* name;
    int choice;
    const char* extension;
  };
  for (const Case& c : {Case{"jpg", 1, ".jpg"}, Case{"png", 2, ".png"}, Case{"png8", 3, ".png"},
                        Case{"bmp", 4, ".bmp"}, Case{"bmp8", 5, ".bmp"}, Case{"bmp4", 6, ".bmp"},
                        Case{"gif", 7, ".gif"}}) {
    EXPECT_EQ(ExportChoiceFromName(c.name), c.choice);
    EXPECT_STREQ(ExportChoiceExtension(c.choice), c.extension);
  }
  // Zero means that the name is unknown, and callers have to check for it: passed on to
  // ExportPicture, it would write a JPEG, as every index outside 2 to 7 does.
  EXPECT_EQ(ExportChoiceFromName("JPG"), 0);
  EXPECT_EQ(ExportChoiceFromName("tif"), 0);
  EXPECT_EQ(AutoSaveChoice("a.jpg"), kExportJpeg);
  EXPECT_EQ(AutoSaveChoice("a.png"), kExportPng24);
  EXPECT_EQ(AutoSaveChoice("a.bmp"), kExportBmp24);
  EXPECT_EQ(AutoSaveChoice("a.gif"), kExportGif);
  // Case matters, and only the short .jpg is accepted, so both of these names have no format.
  EXPECT_EQ(AutoSaveChoice("a.Gif"), 0);
  EXPECT_EQ(AutoSaveChoice("a.jpeg"), 0);
}

TEST(ExportImageTest, RemembersThePathAndWritesByTheFilterIndex) {
  TempDir dir;
  DocumentFixture fixture;
  fixture.Load(Gradient(20, 10));
  const std::string path = dir.File("exported.gif");
  // The name says GIF and the choice says BMP, to show which of the two decides.
  fixture.doc->ExportImage(path, kExportBmp8);
  EXPECT_EQ(fixture.profile.Find("Export", "Path"), path);
  EXPECT_EQ(ReadBytes(path)[0], 'B');      // a BMP whatever the name says
  EXPECT_EQ(fixture.waitCursor.begun, 2);  // the pipeline's, then the export's
  // As many ends as begins, so the normal cursor is back after the export.
  EXPECT_EQ(fixture.waitCursor.ended, 2);
}

}  // namespace
}  // namespace quillon::test
