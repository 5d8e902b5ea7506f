// SPDX-License-Identifier: MIT
// The reader's own image data path: unfiltering as the plain loop does, strips inflated
// apart exactly as the whole stream reads, a strip chunk that does not hold read as the
// plain stream, and data after the last row never read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "codecs/parallel_bands.h"
#include "codecs/png_codec.h"
#include "codecs/png_image_data.h"
#include "codecs/png_image_read.h"
#include "platform/thread_pool.h"
#include "png_reference.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::PixelsOf;
using test::ReadBytes;
using test::TempDir;

// Checks the PNG reader's image data path, from bare row streams up to whole files. Deflate makes
// zlib streams for ReadPngRows, whose output is compared with rows unfiltered one at a time by the
// reference loop. The strip chunk is tried first as plain words that go through PngStripChunkBody
// and ParsePngStripChunk, then inside a file from RgbToPngFile that is rebuilt around a changed
// chunk. The file tests write the rebuilt bytes to a temporary directory and compare the decoded
// pixels with the source picture.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, bytes.data(), bytes.size(), 6), Z_OK);
  out.resize(size);
  return out;
}

TEST(PngImageRead, UnfiltersEveryFilterAndPixelSizeAsThePlainLoop) {
  std::mt19937 rng(11);
  for (int bpp : {1, 2, 3, 4, 6, 8}) {
    // Rows of a single pixel have no left neighbour at all; 37 and 501 pixels are odd counts, so
    // loops that work in wide steps are left with a remainder.
    for (size_t rowBytes : {size_t(bpp), size_t(bpp) * 37, size_t(bpp) * 501}) {
      const uint32_t rows = 23;
      std::vector<uint8_t> filtered(rows * (rowBytes + 1));
      for (uint32_t y = 0; y < rows; ++y) {
        // Row 0 gets type 0, so the types that predict from the row above have a real row there.
        filtered[y * (rowBytes + 1)] = static_cast<uint8_t>(y % 5);  // every type, twice or more
        for (size_t i = 1; i <= rowBytes; ++i)
          filtered[y * (rowBytes + 1) + i] = static_cast<uint8_t>(rng());
      }
      std::vector<uint8_t> expected(rows * rowBytes);
      // Rows must be undone from the top down: Up, Average and Paeth predict from the finished
      // bytes of the row above, not from its filtered ones.
      for (uint32_t y = 0; y < rows; ++y)
        ASSERT_TRUE(reference::UnfilterPngRow(
            filtered[y * (rowBytes + 1)], &filtered[y * (rowBytes + 1) + 1],
            y > 0 ? &expected[(y - 1) * rowBytes] : nullptr, rowBytes, bpp, &expected[y * rowBytes]));
      const std::vector<uint8_t> stream = Deflate(filtered);
      // The buffer has room for the filter bytes as well, but the pixels end up packed at its
      // front. With 23 rows of 3 bytes it holds 92 bytes, of which the first 69 are compared.
      std::vector<uint8_t> out(filtered.size());
      ASSERT_EQ(ReadPngRows(stream.data(), stream.size(), rows, rowBytes, bpp, nullptr, out.data()),
                PngRowsResult::kDone);
      out.resize(expected.size());
      EXPECT_EQ(out, expected) << bpp << " bytes per pixel, rows of " << rowBytes;
    }
  }
  // An unknown filter type is a damaged file.
  std::vector<uint8_t> bad = {5, 1, 2, 3};
  // The stream itself inflates without error to one row of 3 bytes behind its filter byte, so only
  // the type 5 can be the reason for the refusal.
  const std::vector<uint8_t> stream = Deflate(bad);
  std::vector<uint8_t> out(4);
  EXPECT_EQ(ReadPngRows(stream.data(), stream.size(), 1, 3, 3, nullptr, out.data()),
            PngRowsResult::kDamaged);
}

TEST(PngImageRead, ReadsTheStripChunkOnlyWhenItFitsThePicture) {
  struct Case {
    const char* what;
    std::vector<uint32_t> words;  // rows per strip, then the starts
    bool read;
  };
  // Each case is parsed for 100 rows and a 1000-byte stream. With 50 rows per strip two starts are
  // needed; with 34 it takes three, since two strips cover only 68 rows. The first start has to be
  // 2, just past the zlib header, and 1000 is already one past the last byte.
  const Case cases[] = {
      {"two strips", {50, 2, 900}, true},
      {"one strip", {100, 2}, true},
      {"first start past the header", {50, 3, 900}, false},
      {"starts out of order", {50, 2, 2}, false},
      {"a start past the stream", {50, 2, 1000}, false},
      {"too few starts", {34, 2, 900}, false},
      {"too many starts", {50, 2, 900, 950}, false},
      {"no rows per strip", {0, 2}, false},
      {"no starts", {50}, false},
  };
  for (const Case& c : cases) {
    PngStripLayout layout;
    layout.rowsPerStrip = c.words[0];
    layout.starts.assign(c.words.begin() + 1, c.words.end());
    const std::vector<uint8_t> body = PngStripChunkBody(layout);
    const auto parsed = ParsePngStripChunk(body.data(), body.size(), 100, 1000);
    EXPECT_EQ(parsed.has_value(), c.read) << c.what;
    if (parsed) {
      EXPECT_EQ(parsed->starts, layout.starts) << c.what;
    }
  }
  // Seven bytes are one whole big-endian word (50) and three bytes of a second, so the body cannot
  // be split into words.
  const uint8_t ragged[7] = {0, 0, 0, 50, 0, 0, 2};
  EXPECT_FALSE(ParsePngStripChunk(ragged, sizeof ragged, 100, 1000));
}

// A picture of several strips with rows that favour every filter.
RgbBuffer StripPicture(uint32_t seed) {
  const int w = 333;
  // A row takes 333 * 3 + 1 = 1000 bytes with its filter byte. The height is the rows that fill
  // three strips plus 7, which spill into a fourth strip.
  const int h = static_cast<int>(3 * kPngStripBytes / (w * 3 + 1)) + 7;
  RgbBuffer p = test::RandomPicture(w, h, seed);
  // Every third row becomes a ramp that rises by one every 5 bytes and starts one higher per row;
  // the rows between stay random.
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w * 3; ++x) p.row(y)[x] = static_cast<uint8_t>(x / 5 + y);
  return p;
}

// Replaces the body of the strip chunk (its CRC made again).
std::vector<uint8_t> WithStripChunk(const std::vector<uint8_t>& file, const std::vector<uint8_t>& body) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
  // PngChunkData returns only the first chunk of a type, so IDAT chunks are skipped here and
  // gathered by a separate walk once IEND is reached.
  for (const std::string& type : test::PngChunkTypes(file)) {
    if (type == "IDAT") continue;
    if (type == "IEND") {
      // Every IDAT, in order, then the strip chunk where the writer puts it.
      size_t at = 8;
      // Twelve bytes is the smallest chunk: length, type and CRC around no data.
      while (at + 12 <= file.size()) {
        const uint32_t length = (uint32_t{file[at]} << 24) | (file[at + 1] << 16) |
                                (file[at + 2] << 8) | file[at + 3];
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT")
          chunks.push_back({"IDAT", {file.begin() + at + 8, file.begin() + at + 8 + length}});
        at += length + 12;
      }
      // An empty body leaves the strip chunk out altogether.
      if (!body.empty()) chunks.push_back({kPngStripChunk, body});
    }
    // The old strip chunk is dropped here. IEND passes through after the IDAT chunks were added,
    // so it stays last.
    if (type != kPngStripChunk) chunks.push_back({type, test::PngChunkData(file, type)});
  }
  return test::MakePng(chunks);
}

TEST(PngImageRead, StripsReadExactlyOnAnyThreadsAndAChunkThatLiesReadsAsThePlainStream) {
  const RgbBuffer picture = StripPicture(3);
  TempDir dir;
  ASSERT_TRUE(RgbToPngFile(dir.File("own.png"), picture.data(), picture.width, picture.height, 0));
  const std::vector<uint8_t> own = ReadBytes(dir.File("own.png"));
  const std::vector<uint8_t> body = test::PngChunkData(own, kPngStripChunk);
  ASSERT_EQ(body.size(), 4 + 4 * 4u) << "four strips recorded";
  // Another decoder reads the same picture.
  const test::RawPng raw = test::DecodeRawPng(dir.File("own.png"));
  // The step of 101 is not a multiple of 3, so all three channels are sampled. Byte 101 is channel
  // 2 of pixel 33, which is sample 33 * 4 + 2 = 134 in the RGBA data.
  for (size_t i = 0; i < picture.size(); i += 101)
    ASSERT_EQ(raw.rgba[i / 3 * 4 + i % 3], picture.data()[i]);

  // Word 0 is the rows per strip and word n the start of strip n - 1, counted from 0. Only the low
  // byte of the big-endian word changes, with no carry into the byte above.
  auto shifted = [&](size_t word, int by) {
    std::vector<uint8_t> b = body;
    b[4 * word + 3] = static_cast<uint8_t>(b[4 * word + 3] + by);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
  };
  const Case cases[] = {
      {"as written", body},
      {"no strip chunk", {}},
      {"a start one byte late", shifted(2, 1)},
      {"a start one byte early", shifted(3, -1)},
      {"rows per strip one more", shifted(0, 1)},
      {"the last start on the stream's last strip", shifted(3, 7)},
  };
  for (const Case& c : cases) {
    // The chunk gets a fresh CRC, so a changed body reaches the strip logic instead of failing on
    // its checksum.
    test::WriteBytes(dir.File("case.png"), WithStripChunk(own, c.body));
    for (unsigned threads : {1u, 5u}) {
      // The scope object is given a pointer to the pool, so the pool is declared first and
      // destroyed last.
      ThreadPool pool(threads);
      ScopedThreadPool use(&pool);
      EXPECT_EQ(PixelsOf(PngFileToRgb(dir.File("case.png"))), PixelsOf(picture))
          << c.what << ", " << threads << " threads";
    }
  }
}

// The rows, then more image data than the picture needs: inside the stream, after its
// end, and in IDAT chunks of their own.
TEST(PngFileToRgb, StopsAtTheLastRowWhateverImageDataFollows) {
  // Both sizes are written as the single low byte of their IHDR fields, and x also serves as a
  // palette index, so neither may exceed 255.
  const int w = 100;
  const int h = 100;
  RgbBuffer picture = test::RandomPicture(w, h, 9);
  for (int type : {2, 3}) {  // truecolour read here, a palette file read by libpng
    const size_t channels = type == 2 ? 3 : 1;
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; ++y) {
      // Filter type 0 leaves the row's bytes as they are, so the stream holds the pixels directly.
      rows.push_back(0);
      for (int x = 0; x < w; ++x)
        for (size_t c = 0; c < channels; ++c)
          rows.push_back(type == 2 ? picture.row(y)[3 * x + c] : static_cast<uint8_t>(x));
    }
    std::vector<uint8_t> longer = rows;
    longer.resize(rows.size() + (size_t{8} << 20), 0);  // 8 MiB more rows' worth of zeros
    std::vector<uint8_t> ihdr = {0, 0, 0, w, 0, 0, 0, h, 8, static_cast<uint8_t>(type), 0, 0, 0};
    std::vector<uint8_t> plte(768);
    // A grey ramp: index x decodes to (x, x, x), which the check at the end uses as the expected
    // value.
    for (int i = 0; i < 256; ++i) plte[3 * i] = plte[3 * i + 1] = plte[3 * i + 2] = static_cast<uint8_t>(i);
    std::vector<uint8_t> after = Deflate(rows);
    // Here the zlib stream is complete and holds exactly the rows needed; the extra bytes follow
    // it within the same IDAT chunk.
    after.insert(after.end(), 5000, 0xA5);
    const std::vector<uint8_t> streams[] = {Deflate(longer), after};
    for (const std::vector<uint8_t>& stream : streams) {
      std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {{"IHDR", ihdr}};
      if (type == 3) chunks.push_back({"PLTE", plte});
      chunks.push_back({"IDAT", stream});
      chunks.push_back({"IDAT", std::vector<uint8_t>(3000, 0x5A)});
      chunks.push_back({"IEND", {}});
      TempDir dir;
      test::WriteBytes(dir.File("t.png"), test::MakePng(chunks));
      const RgbBuffer back = PngFileToRgb(dir.File("t.png"));
      ASSERT_EQ(back.width, w) << "colour type " << type;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(back.row(y)[3 * x + c], type == 2 ? picture.row(y)[3 * x + c] : x)
                << "colour type " << type << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quillon
