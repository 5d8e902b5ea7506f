// SPDX-License-Identifier: MIT
#include "codecs/png_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "png_reference.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::CorpusEntries;
using test::CorpusPath;
using test::PixelsOf;
using test::ReadBytes;
using test::TempDir;

// Matches files in the pngsuite folder whose names begin with x, and leaves out the other invalid
// entries of the corpus.
bool IsPngSuiteCorrupt(const test::CorpusEntry& e) {
  return e.path.rfind("png/pngsuite/x", 0) == 0;
}

// Each sample must fall within the range that ExpectedSample derives from the raw decoded file. A
// range is used because compositing and gamma correction involve rounding.
TEST(PngFileToRgb, ReadsEveryValidSuiteFileComposedAndGammaCorrected) {
  // Taken from the same thread state as the codec's other settings, so the expected values follow
  // the configured screen gamma instead of a number repeated here.
  const double screenGamma = GetCodecThreadState().pngScreenGamma;
  int checked = 0;
  for (const auto& entry : CorpusEntries("png")) {
    if (entry.status != "valid") continue;
    SCOPED_TRACE(entry.path);
    const std::string path = CorpusPath(entry.path);
    RgbBuffer picture = PngFileToRgb(path);
    ASSERT_FALSE(picture.empty()) << "error " << GetLastCodecError();
    EXPECT_EQ(GetLastCodecError(), kCodecOk);
    ASSERT_EQ(picture.width, entry.width);
    ASSERT_EQ(picture.height, entry.height);

    const test::RawPng raw = test::DecodeRawPng(path);
    int outside = 0;
    // The cast makes the product a size_t, so the pixel count is not computed in int.
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
      for (int c = 0; c < 3; ++c) {
        const test::SampleRange range = test::ExpectedSample(raw, i, c, screenGamma);
        const int got = picture.data()[i * 3 + c];
        if (got < range.low || got > range.high) {
          // Reports the first three bad samples and merely counts the rest, which keeps the log
          // readable when a whole picture is wrong.
          if (++outside <= 3)
            ADD_FAILURE() << "pixel " << i << " sample " << c << ": " << got << " not in ["
                          << range.low << ", " << range.high << "]";
        }
      }
    }
    EXPECT_EQ(outside, 0);
    ++checked;
  }
  // Guards against a pass in which the corpus listing came back empty or mostly filtered out.
  EXPECT_GT(checked, 150);
}

// The fourth letter of a suite name tells interlaced (i) from plain (n), as in basi0g01.png and
// basn0g01.png. Both hold the same image, so their pixels must be equal.
TEST(PngFileToRgb, InterlacedFilesReadLikeTheirPlainTwins) {
  for (const auto& entry : CorpusEntries("png")) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path as the
    // name.
    const std::string name = entry.path.substr(entry.path.rfind('/') + 1);
    if (entry.status != "valid" || name.size() < 4 || name[3] != 'i' ||
        entry.path.find("pngsuite") == std::string::npos)
      continue;
    std::string twin = entry.path;
    // The slash position plus 4 is the same letter as name[3] above: in png/pngsuite/basi0g01.png
    // the last slash is at 12 and the i at 16.
    twin[twin.rfind('/') + 4] = 'n';
    // Skips names that have no plain counterpart in the corpus.
    if (!std::ifstream(CorpusPath(twin))) continue;
    SCOPED_TRACE(entry.path);
    RgbBuffer interlaced = PngFileToRgb(CorpusPath(entry.path));
    RgbBuffer plain = PngFileToRgb(CorpusPath(twin));
    ASSERT_FALSE(interlaced.empty());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(PixelsOf(interlaced), PixelsOf(plain));
  }
}

TEST(PngFileToRgb, RefusesEveryCorruptSuiteFileWithError15) {
  int checked = 0;
  for (const auto& entry : CorpusEntries("png")) {
    if (entry.status != "invalid") continue;
    SCOPED_TRACE(entry.path);
    // The read comes before the filter below, so the damaged copies are decoded too, even though
    // their result is not checked.
    RgbBuffer picture = PngFileToRgb(CorpusPath(entry.path));
    if (!IsPngSuiteCorrupt(entry)) continue;  // damaged copies: failing or not, no crash
    EXPECT_TRUE(picture.empty());
    EXPECT_EQ(GetLastCodecError(), kCodecPngRead);
    ++checked;
  }
  // An exact count, so a suite file that goes missing or changes its status shows up here.
  EXPECT_EQ(checked, 14);
}

TEST(PngFileToRgb, OneBitGreyReadsBlackAndWhite) {
  RgbBuffer picture = PngFileToRgb(CorpusPath("png/pngsuite/basn0g01.png"));
  ASSERT_FALSE(picture.empty());
  bool sawBlack = false, sawWhite = false;
  // size() counts bytes, so steps of three visit the red sample of each pixel, and the checks
  // below compare green and blue with it.
  for (size_t i = 0; i < picture.size(); i += 3) {
    const uint8_t v = picture.data()[i];
    ASSERT_TRUE(v == 0 || v == 255);
    ASSERT_EQ(picture.data()[i + 1], v);
    ASSERT_EQ(picture.data()[i + 2], v);
    (v == 0 ? sawBlack : sawWhite) = true;
  }
  // A picture of one colour would pass the loop, so both values must have turned up.
  EXPECT_TRUE(sawBlack && sawWhite);
}

TEST(PngFileToRgb, TransparencyGoesToTheFileBackgroundOrBlack) {
  // bgan6a16 has no bKGD, bgyn6a16 a yellow one; their top-left pixels are
  // fully transparent. Both carry gAMA 1.0, so yellow is corrected to full red
  // and green, no blue.
  struct Case {
    const char* file;
    uint8_t r, g, b;
  } cases[] = {{"png/pngsuite/bgan6a16.png", 0, 0, 0}, {"png/pngsuite/bgyn6a16.png", 255, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RgbBuffer picture = PngFileToRgb(CorpusPath(c.file));
    ASSERT_FALSE(picture.empty());
    // The first three bytes are the top-left pixel. Its alpha is zero, so nothing but the
    // background can show through.
    EXPECT_EQ(picture.data()[0], c.r);
    EXPECT_EQ(picture.data()[1], c.g);
    EXPECT_EQ(picture.data()[2], c.b);
  }
}

TEST(PngFileToRgb, KeepsTextAndResolutionInTheThreadState) {
  // A reference, so after each read below it shows the new values without being fetched again.
  CodecThreadState& state = GetCodecThreadState();
  ASSERT_FALSE(PngFileToRgb(CorpusPath("png/pngsuite/ct1n0g04.png")).empty());
  ASSERT_FALSE(state.pngReadText.empty());
  EXPECT_EQ(state.pngReadText[0].key, "Title");
  // 0 means the text came from a plain tEXt chunk and 1 from a compressed zTXt chunk.
  EXPECT_EQ(state.pngReadText[0].compressed, 0);

  ASSERT_FALSE(PngFileToRgb(CorpusPath("png/pngsuite/ctzn0g04.png")).empty());
  bool sawCompressed = false;
  for (const auto& t : state.pngReadText) sawCompressed |= t.compressed == 1;
  EXPECT_TRUE(sawCompressed);

  ASSERT_FALSE(PngFileToRgb(CorpusPath("png/pngsuite/cdfn2c08.png")).empty());
  EXPECT_TRUE(state.pngReadText.empty());  // each read replaces the list
  // Unit 0 means no physical unit, so 1 and 4 give just the ratio of the pixel sides.
  EXPECT_EQ(state.pngReadResolution.x, 1);
  EXPECT_EQ(state.pngReadResolution.y, 4);
  EXPECT_EQ(state.pngReadResolution.unit, 0);
}

// A file whose header claims far more pixels than its few bytes can hold.
std::vector<uint8_t> ClaimingPng(uint32_t w, uint32_t h) {
  // The size goes in big-endian, as PNG requires. The five bytes after it are bit depth 8, colour
  // type 2 (RGB), and zero for compression, filter and interlace.
  std::vector<uint8_t> ihdr = {static_cast<uint8_t>(w >> 24),
                               static_cast<uint8_t>(w >> 16),
                               static_cast<uint8_t>(w >> 8),
                               static_cast<uint8_t>(w),
                               static_cast<uint8_t>(h >> 24),
                               static_cast<uint8_t>(h >> 16),
                               static_cast<uint8_t>(h >> 8),
                               static_cast<uint8_t>(h),
                               8,
                               2,
                               0,
                               0,
                               0};
  // The data is a valid zlib stream, so the claimed size is what makes a big file wrong. For 4 x 4
  // the 64 bytes are enough, since it needs 4 x (1 + 12) = 52.
  uint8_t zero[64] = {};
  uLongf packedSize = compressBound(sizeof zero);
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, zero, sizeof zero);
  // compressBound gives an upper limit and compress stores the real length in packedSize. Without
  // this cut the chunk would carry unused bytes after the stream.
  packed.resize(packedSize);
  return test::MakePng({{"IHDR", ihdr}, {"IDAT", packed}, {"IEND", {}}});
}

// Most significant byte first: 45455 = 0xB18F gives 0, 0, 0xB1, 0x8F.
std::vector<uint8_t> Be32Bytes(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

TEST(PngFileToRgb, CorrectsOnlyFilesWithAGammaChunk) {
  // One mid-grey pixel. An sRGB chunk alone is not a gAMA chunk: no correction.
  TempDir dir;
  std::vector<uint8_t> ihdr = Be32Bytes(1);
  const auto one = Be32Bytes(1);
  ihdr.insert(ihdr.end(), one.begin(), one.end());
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  // The leading 0 is the row's filter type (none), followed by the one RGB pixel.
  const uint8_t row[] = {0, 128, 128, 128};
  uLongf packedSize = compressBound(sizeof row);
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, row, sizeof row);
  packed.resize(packedSize);
  const std::vector<uint8_t> srgb = {0};
  // gAMA holds the gamma times 100000, so this is 0.45455.
  const std::vector<uint8_t> gama = Be32Bytes(45455);
  // With a screen gamma of 2.9, 2.9 x 0.45455 = 1.318 and 255 (128/255)^(1/1.318) is about 151.
  // The case with both chunks expects the same value as gAMA alone, so sRGB must not switch the
  // correction off.
  struct Case {
    bool srgb, gamma;
    uint8_t expected;
  } cases[] = {{false, false, 128}, {true, false, 128}, {true, true, 151}, {false, true, 151}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.srgb) + std::to_string(c.gamma));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {{"IHDR", ihdr}};
    if (c.srgb) chunks.push_back({"sRGB", srgb});
    if (c.gamma) chunks.push_back({"gAMA", gama});
    // IDAT follows the optional chunks because PNG requires sRGB and gAMA to come before the image
    // data.
    chunks.push_back({"IDAT", packed});
    chunks.push_back({"IEND", {}});
    test::WriteBytes(dir.File("g.png"), test::MakePng(chunks));
    RgbBuffer picture = PngFileToRgb(dir.File("g.png"));
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.data()[0], c.expected);
  }
}

TEST(PngFileToRgb, RefusesHugeClaimsBeforeAllocating) {
  TempDir dir;
  // Above the program's limit: out of memory; within it but more than the
  // file's bytes hold: a damaged file.
  const struct {
    uint32_t w, h;
    int error;
  } cases[] = {
      {16000, 16000, kCodecPngRead}, {100000, 100000, kCodecNoMemory}, {1000000, 1, kCodecPngRead}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string path = dir.File("huge.png");
    test::WriteBytes(path, ClaimingPng(c.w, c.h));
    EXPECT_TRUE(PngFileToRgb(path).empty());
    EXPECT_EQ(GetLastCodecError(), c.error);
  }
}

TEST(PngFileToRgb, RefusesChunksLongerThanTheFileBeforeAllocating) {
  // The library only warns about an oversized ancillary chunk and would
  // allocate its claimed length; the read fails instead.
  TempDir dir;
  std::vector<uint8_t> file = ClaimingPng(4, 4);
  // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and CRC 4. IDAT
  // therefore starts at byte 33.
  const size_t idat = 8 + 25;
  // The claimed length 0x6F0000BB is about 1.86 billion, still below PNG's limit of 2^31 - 1, so
  // it is not refused as an illegal number. The lower-case z marks the chunk as ancillary. Just
  // four data bytes follow: the keyword k, its terminator, the compression method and an x.
  std::vector<uint8_t> text = {0x6F, 0x00, 0x00, 0xBB, 'z', 'T', 'X', 't', 'k', 0, 0, 'x'};
  file.insert(file.begin() + idat, text.begin(), text.end());
  test::WriteBytes(dir.File("chunk.png"), file);
  EXPECT_TRUE(PngFileToRgb(dir.File("chunk.png")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecPngRead);
}

// A path that cannot be opened and an empty path must give different codes, so a caller can tell a
// missing file from a wrong call.
TEST(PngFileToRgb, ReportsMissingFilesAndBadParameters) {
  EXPECT_TRUE(PngFileToRgb("/nonexistent/none.png").empty());
  EXPECT_EQ(GetLastCodecError(), kCodecOpenFailed);
  EXPECT_TRUE(PngFileToRgb("").empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
}

// Shared by the calls of CancelAtThird. It has to be set to 0 before each operation, or the next
// one would be cancelled at its first callback instead of partway through.
int g_progressCalls = 0;
// Returns 1 for the first two calls and 0 from the third on, and 0 asks the codec to stop.
int CancelAtThird(int, int) { return ++g_progressCalls < 3 ? 1 : 0; }

TEST(PngCodec, ProgressCallbackCancelsReadsAndWrites) {
  TempDir dir;
  CodecThreadState& state = GetCodecThreadState();
  RgbBuffer picture = test::RandomPicture(7, 9, 1);
  state.progress = CancelAtThird;
  g_progressCalls = 0;
  EXPECT_FALSE(RgbToPngFile(dir.File("a.png"), picture.data(), 7, 9, 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  g_progressCalls = 0;
  EXPECT_TRUE(PngFileToRgb(CorpusPath("png/pngsuite/basn2c08.png")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  // The thread state outlives this test, and a callback left in place would cancel later reads and
  // writes on this thread.
  state.progress = nullptr;
}

// A gamma of 0.0 writes no gAMA chunk, as the expected chunk list shows. The reader then corrects
// nothing, and the pixels can come back exactly.
TEST(RgbToPngFile, RoundTripsExactlyWithTheDefaultChunks) {
  TempDir dir;
  const std::pair<int, int> sizes[] = {{1, 1}, {17, 3}, {31, 29}};
  for (const auto& [w, h] : sizes) {
    RgbBuffer picture = test::RandomPicture(w, h, static_cast<uint32_t>(w * h));
    const std::string path = dir.File("rgb.png");
    ASSERT_TRUE(RgbToPngFile(path, picture.data(), w, h, 0.0));
    EXPECT_EQ(GetLastCodecError(), kCodecOk);
    RgbBuffer back = PngFileToRgb(path);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(PixelsOf(back), PixelsOf(picture));
    const auto file = ReadBytes(path);
    // The comparison includes the order: bKGD and pHYs must come before IDAT to be valid PNG.
    EXPECT_EQ(test::PngChunkTypes(file),
              (std::vector<std::string>{"IHDR", "bKGD", "pHYs", "tIME", "IDAT", "IEND"}));
    // For RGB pictures the background is three 16-bit samples, so six zero bytes mean black.
    EXPECT_EQ(test::PngChunkData(file, "bKGD"), std::vector<uint8_t>(6, 0));
    // Two big-endian 32-bit values of 1 and unit 0. They come from the write resolution in the
    // thread state, so this check depends on other tests leaving it at {1, 1, 0}.
    EXPECT_EQ(test::PngChunkData(file, "pHYs"), (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  }
}

TEST(RgbToPngFile, StampsTheUtcTimeSoWritesInOneSecondAreIdentical) {
  TempDir dir;
  RgbBuffer picture = test::RandomPicture(5, 4, 9);
  ASSERT_TRUE(RgbToPngFile(dir.File("a.png"), picture.data(), 5, 4, 0.0));
  ASSERT_TRUE(RgbToPngFile(dir.File("b.png"), picture.data(), 5, 4, 0.0));
  auto a = ReadBytes(dir.File("a.png"));
  auto b = ReadBytes(dir.File("b.png"));
  const auto stamp = test::PngChunkData(a, "tIME");
  // A tIME chunk has a two-byte year and one byte each for month, day, hour, minute and second.
  // The size is asserted because the bytes are indexed below.
  ASSERT_EQ(stamp.size(), 7u);
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // Year 2000 is stored as 7, 208, and (7 << 8) | 208 = 2000. tm_year counts from 1900.
  EXPECT_EQ((stamp[0] << 8) | stamp[1], utc.tm_year + 1900);
  // If the clock moved to the next second between the two writes, the stamps differ and the files
  // cannot be equal, so the comparison is left out.
  if (test::PngChunkData(b, "tIME") == stamp) {
    EXPECT_EQ(a, b);
  }
}

TEST(RgbToPngFile, WritesGammaTextAndResolutionFromTheThreadState) {
  TempDir dir;
  CodecThreadState& state = GetCodecThreadState();
  // The last field picks the chunk type: 0 writes tEXt and 1 writes zTXt.
  state.pngWriteText = {{"Title", "Quillon", 0}, {"Comment", "packed words", 1}};
  // Unit 1 is the metre, and 3780 pixels per metre is about 96 per inch.
  state.pngWriteResolution = {3780, 3780, 1};
  RgbBuffer picture = test::SolidPicture(4, 4, 64, 128, 192);
  const std::string path = dir.File("chunks.png");
  ASSERT_TRUE(RgbToPngFile(path, picture.data(), 4, 4, 0.5));
  // Puts back the default resolution, which the round-trip test expects in its pHYs chunk.
  state.pngWriteResolution = {1, 1, 0};
  // A write uses up the text list, so the next file does not repeat these entries. The resolution
  // stays set, which is why it is restored by hand.
  EXPECT_TRUE(state.pngWriteText.empty());

  const auto types = test::PngChunkTypes(ReadBytes(path));
  EXPECT_NE(std::find(types.begin(), types.end(), "gAMA"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "tEXt"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "zTXt"), types.end());

  RgbBuffer back = PngFileToRgb(path);
  ASSERT_FALSE(back.empty());
  ASSERT_EQ(state.pngReadText.size(), 2u);
  EXPECT_EQ(state.pngReadText[0].key, "Title");
  EXPECT_EQ(state.pngReadText[0].text, "Quillon");
  EXPECT_EQ(state.pngReadText[0].compressed, 0);
  EXPECT_EQ(state.pngReadText[1].text, "packed words");
  EXPECT_EQ(state.pngReadText[1].compressed, 1);
  EXPECT_EQ(state.pngReadResolution.x, 3780);
  EXPECT_EQ(state.pngReadResolution.unit, 1);
  // gAMA 0.5 read back: 2.9 x 0.5 differs from 1, so 128 becomes 255 (128/255)^(1/1.45).
  EXPECT_EQ(back.data()[1], 159);
}

TEST(IndexedToPngFile, CarriesExactlyTheRequestedPaletteEntries) {
  TempDir dir;
  // Entries take four bytes in the order blue, green, red, and the fourth byte stays zero.
  Palette256 palette{};
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = static_cast<uint8_t>(i);            // blue
    palette[4 * i + 1] = static_cast<uint8_t>(255 - i);  // green
    // The cast keeps the low eight bits, so entry 37 gets 259 - 256 = 3.
    palette[4 * i + 2] = static_cast<uint8_t>(i * 7);    // red
  }
  // Covers both ends of the allowed range. 255 shows that the palette is not padded to a power of
  // two.
  for (int colours : {1, 2, 16, 255, 256}) {
    SCOPED_TRACE(colours);
    const int w = 13, h = 5;
    IndexBuffer idx = IndexBuffer::Allocate(w, h);
    // The picture has 65 pixels, so with 255 or 256 colours the indices stop at 64. The later
    // palette entries are then covered by the PLTE size alone.
    for (int i = 0; i < w * h; ++i) idx.data()[i] = static_cast<uint8_t>(i % colours);
    const std::string path = dir.File("pal.png");
    ASSERT_TRUE(IndexedToPngFile(path, idx.data(), w, h, colours, palette.data(), 0.0));
    const auto file = ReadBytes(path);
    EXPECT_EQ(test::PngChunkTypes(file),
              (std::vector<std::string>{"IHDR", "PLTE", "bKGD", "pHYs", "tIME", "IDAT", "IEND"}));
    EXPECT_EQ(test::PngChunkData(file, "PLTE").size(), static_cast<size_t>(colours) * 3);
    // In a palette picture the background is a single index byte, here entry 0.
    EXPECT_EQ(test::PngChunkData(file, "bKGD"), std::vector<uint8_t>{0});
    RgbBuffer back = PngFileToRgb(path);
    ASSERT_FALSE(back.empty());
    for (int i = 0; i < w * h; ++i) {
      const int k = idx.data()[i];
      // The decoded picture is in red, green, blue order, so palette bytes 2, 1 and 0 are compared
      // in turn.
      ASSERT_EQ(back.data()[3 * i], palette[4 * k + 2]);
      ASSERT_EQ(back.data()[3 * i + 1], palette[4 * k + 1]);
      ASSERT_EQ(back.data()[3 * i + 2], palette[4 * k]);
    }
  }
}

TEST(IndexedToPngFile, RefusesBadPalettesAndIndicesPastThePalette) {
  TempDir dir;
  Palette256 palette{};
  IndexBuffer idx = IndexBuffer::Allocate(4, 4);
  const std::string path = dir.File("bad.png");
  // A palette may have 1 to 256 entries, and these values lie just outside that range or below
  // zero.
  for (int colours : {0, -1, 257}) {
    EXPECT_FALSE(IndexedToPngFile(path, idx.data(), 4, 4, colours, palette.data(), 0.0));
    EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  }
  EXPECT_FALSE(IndexedToPngFile(path, idx.data(), 4, 4, 16, nullptr, 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  // The library refuses to write an index the palette does not have.
  idx.data()[5] = 20;
  EXPECT_FALSE(IndexedToPngFile(path, idx.data(), 4, 4, 16, palette.data(), 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecPngCreate);
}

TEST(RgbToPngFile, ReportsBadParametersAndUnwritablePaths) {
  TempDir dir;
  RgbBuffer picture = test::RandomPicture(3, 3, 2);
  EXPECT_FALSE(RgbToPngFile(dir.File("a.png"), nullptr, 3, 3, 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  // The folder none was not created, so opening the file fails before any picture data matters.
  EXPECT_FALSE(RgbToPngFile(dir.File("none/a.png"), picture.data(), 3, 3, 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecOpenFailed);
  // A zero width is reported as a creation error, unlike the null pixel pointer above, which
  // counts as a bad parameter.
  EXPECT_FALSE(RgbToPngFile(dir.File("zero.png"), picture.data(), 0, 3, 0.0));
  EXPECT_EQ(GetLastCodecError(), kCodecPngCreate);
}

}  // namespace
}  // namespace quillon
