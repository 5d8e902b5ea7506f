// SPDX-License-Identifier: MIT
// The writer's own image data: the filter choice, the strips joined into one zlib stream,
// the same bytes for any number of threads, and the reproducible time stamp.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <random>

#include "codecs/codec_state.h"
#include "codecs/deflate_strips.h"
#include "codecs/parallel_bands.h"
#include "codecs/png_codec.h"
#include "codecs/png_filter.h"
#include "codecs/png_image_data.h"
#include "platform/thread_pool.h"
#include "png_reference.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::PixelsOf;
using test::ReadBytes;
using test::TempDir;

// Rows that favour every filter somewhere: noise, flat runs, ramps across and down.
std::vector<uint8_t> MixedRows(size_t rowBytes, int rows, uint32_t seed) {
  // The standard fixes the output of mt19937, so the same seed gives the same rows and a failure
  // can be repeated.
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(rowBytes * rows);
  for (int y = 0; y < rows; ++y) {
    // The kind is drawn once per row, so neighbouring rows often differ in character and the best
    // filter changes on the way down.
    const int kind = static_cast<int>(rng() % 4);
    for (size_t i = 0; i < rowBytes; ++i) {
      uint8_t& b = bytes[y * rowBytes + i];
      if (kind == 0) b = static_cast<uint8_t>(rng());
      // Runs of 7 equal bytes, each run 3 higher than the one before it: bytes 0 to 6 are 0, bytes
      // 7 to 13 are 3.
      if (kind == 1) b = static_cast<uint8_t>(i / 7 * 3);
      // Nearly constant along the row and about 5 above the row before, with noise of 0 to 2.
      if (kind == 2) b = static_cast<uint8_t>(y * 5 + (rng() % 3));
      // Climbs by y per byte, with the lowest bit flipped at random.
      if (kind == 3) b = static_cast<uint8_t>((i * y) ^ (rng() % 2));
    }
  }
  return bytes;
}

TEST(PngRowFilter, ChoosesTheFilterAndBytesOfThePlainLoop) {
  for (int bpp : {1, 3}) {
    // A row of one byte at 3 bytes per pixel has no byte with a left neighbour, and 17 is not a
    // whole number of such pixels; the filter has to cope with any byte count.
    for (size_t rowBytes : {size_t{1}, size_t{3}, size_t{17}, size_t{47} * bpp, size_t{1003}}) {
      const int rows = 9;
      const auto bytes = MixedRows(rowBytes, rows, static_cast<uint32_t>(rowBytes * bpp));
      // One filter object handles all nine rows, so state left over from an earlier row would show
      // as a difference from the plain loop.
      PngRowFilter filter(rowBytes, bpp);
      std::vector<uint8_t> fast(rowBytes + 1);
      std::vector<uint8_t> plain(rowBytes + 1);
      for (int y = 0; y < rows; ++y) {
        const uint8_t* row = bytes.data() + y * rowBytes;
        // The first row has nothing above it, which both forms are told by a null pointer.
        const uint8_t* previous = y > 0 ? row - rowBytes : nullptr;
        filter.Filter(row, previous, fast.data());
        reference::FilterPngRow(row, previous, rowBytes, bpp, plain.data());
        ASSERT_EQ(fast, plain) << "bpp " << bpp << ", " << rowBytes << " bytes, row " << y;
      }
    }
  }
}

// The buffer has one byte more than expected, so a stream that is one byte too long shows as a
// longer result. Any zlib error gives an empty vector, and since uncompress checks the header and
// the Adler-32, a wrong trailer ends there too.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, size_t expected) {
  std::vector<uint8_t> out(expected + 1);
  uLongf length = out.size();
  if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_OK) return {};
  out.resize(length);
  return out;
}

TEST(DeflateStrips, PiecesJoinIntoOneStreamThatInflatesToThemAll) {
  // A compressible piece, an incompressible one (stored blocks), a tiny one and an empty one.
  std::vector<std::vector<uint8_t>> pieces = {MixedRows(4001, 60, 1), MixedRows(1, 70000, 2),
                                              {7}, {}, MixedRows(301, 7, 3)};
  // The 70000 bytes of this piece exceed the 65535 that one stored block can hold, so storing them
  // takes more than one block.
  for (uint8_t& b : pieces[1]) b = static_cast<uint8_t>(std::rand());
  std::vector<uint8_t> stream = ZlibHeader();
  std::vector<uint8_t> all;
  // 1 is the Adler-32 of no data, so the first combination leaves the first piece's sum unchanged.
  uint32_t adler = 1;
  StripCompressor compressor;
  for (size_t p = 0; p < pieces.size(); ++p) {
    // Only the last piece may carry the final block; an earlier one would end the inflation there
    // and lose the pieces behind it.
    const auto part = compressor.Compress(pieces[p].data(), pieces[p].size(), p + 1 == pieces.size());
    // This holds for the empty piece as well, which must still give some bytes.
    ASSERT_FALSE(part.empty());
    stream.insert(stream.end(), part.begin(), part.end());
    // Combining needs the length of the second piece, because its bytes shift how often the first
    // piece's sum is counted. The empty piece must leave the total as it was.
    adler = CombineAdler32(adler, Adler32(1, pieces[p].data(), pieces[p].size()), pieces[p].size());
    all.insert(all.end(), pieces[p].begin(), pieces[p].end());
  }
  EXPECT_EQ(adler, Adler32(1, all.data(), all.size()));
  const auto trailer = ZlibTrailer(adler);
  stream.insert(stream.end(), trailer.begin(), trailer.end());
  EXPECT_EQ(Inflate(stream, all.size()), all);
}

TEST(DeflateStrips, FindsTheFinalBlockOfStoredFixedAndDynamicStreams) {
  const auto data = MixedRows(997, 40, 4);
  // Level 0 with the default strategy gives stored blocks, and Z_FIXED at the higher levels keeps
  // dynamic codes out.
  for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
    for (int level : {0, 1, 9}) {
      z_stream z{};
      // Negative window bits ask zlib for raw deflate data without header or trailer, so bit
      // positions count from the first block.
      ASSERT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
      // With deflateBound's size a single call with Z_FINISH is sure to complete.
      std::vector<uint8_t> out(deflateBound(&z, data.size()));
      z.next_in = const_cast<uint8_t*>(data.data());
      z.avail_in = static_cast<uInt>(data.size());
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
      out.resize(z.total_out);
      deflateEnd(&z);
      const auto block = FindFinalDeflateBlock(out.data(), out.size());
      ASSERT_TRUE(block) << "strategy " << strategy << ", level " << level;
      // The last block may end inside a byte, so its end is rounded up: bit 81 means (81 + 7) / 8
      // = 11 bytes.
      EXPECT_EQ((block->endBit + 7) / 8, out.size());
      // Deflate packs bits from the lowest up and a block opens with its final flag. Header bit 13
      // is therefore bit 5 of byte 1, and it has to be set.
      EXPECT_EQ((out[block->headerBit / 8] >> (block->headerBit % 8)) & 1, 1);
      out.resize(out.size() - 1);  // cut short: never found
      EXPECT_FALSE(FindFinalDeflateBlock(out.data(), out.size()));
    }
  }
}

// A picture several strips tall: flat bands, ramps and noise, different per strip.
RgbBuffer StripedPicture(int w, int h) {
  RgbBuffer p = test::RandomPicture(w, h, 11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = p.row(y) + 3 * x;
      // Bands of 97 rows take turns: rows 0 to 96 are flat grey, 97 to 193 get a green ramp, 194
      // to 290 stay random, and then the cycle starts again with another grey.
      if ((y / 97) % 3 == 0) q[0] = q[1] = q[2] = static_cast<uint8_t>(y / 97 * 20);
      if ((y / 97) % 3 == 1) q[1] = static_cast<uint8_t>(x + y);
    }
  return p;
}

TEST(RgbToPngFile, WritesTheSameBytesOnOneThreadAndOnManyAndTheyDecodeExactly) {
  // Odd sizes of several strips each; the palette picture is stored unfiltered.
  const int w = 601;
  // A row takes 601 * 3 + 1 = 1804 bytes with its filter byte; the 5 rows beyond three strips'
  // worth force a fourth, which the IDAT count below relies on.
  const int h = static_cast<int>(3 * kPngStripBytes / (w * 3 + 1)) + 5;
  RgbBuffer picture = StripedPicture(w, h);
  // The picture's own bytes double as indices; the modulo keeps them below the 200 entries handed
  // to the writer.
  std::vector<uint8_t> indices(picture.data(), picture.data() + static_cast<size_t>(w) * h);
  for (uint8_t& i : indices) i %= 200;
  Palette256 palette{};
  // Entries hold blue, green, red and a fourth byte. Only blue and green are set, so red stays 0
  // and green gives back the index after decoding.
  for (int i = 0; i < 256; ++i) palette[4 * i] = palette[4 * i + 1] = static_cast<uint8_t>(i);
  // Pins the time stamp, or two writes in different seconds would differ in their tIME chunk
  // whatever the threads did.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  TempDir dir;
  std::vector<uint8_t> rgb[2];
  std::vector<uint8_t> indexed[2];
  for (unsigned threads : {1u, 7u}) {
    ThreadPool pool(threads);
    ScopedThreadPool use(&pool);
    const int k = threads == 1 ? 0 : 1;
    ASSERT_TRUE(RgbToPngFile(dir.File("rgb.png"), picture.data(), w, h, 0.0));
    rgb[k] = ReadBytes(dir.File("rgb.png"));
    ASSERT_TRUE(IndexedToPngFile(dir.File("idx.png"), indices.data(), w, h, 200, palette.data(), 0.0));
    indexed[k] = ReadBytes(dir.File("idx.png"));
  }
  // The environment belongs to the whole process, so it is cleared before other tests run.
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(rgb[0], rgb[1]);
  EXPECT_EQ(indexed[0], indexed[1]);
  const auto types = test::PngChunkTypes(rgb[0]);
  EXPECT_GE(std::count(types.begin(), types.end(), "IDAT"), 4);
  // libpng decodes what was written, pixel for pixel.
  RgbBuffer back = PngFileToRgb(dir.File("rgb.png"));
  EXPECT_EQ(PixelsOf(back), PixelsOf(picture));
  RgbBuffer backIndexed = PngFileToRgb(dir.File("idx.png"));
  ASSERT_FALSE(backIndexed.empty());
  for (size_t i = 0; i < indices.size(); i += 97) {
    ASSERT_EQ(backIndexed.data()[3 * i], 0);  // the palette's red
    ASSERT_EQ(backIndexed.data()[3 * i + 1], indices[i]);
  }
}

TEST(RgbToPngFile, PicturesOfMoreStripsThanAGroupStayOneStream) {
  // Rows longer than a strip's bytes: one row per strip, more strips than one group.
  const int w = static_cast<int>(kPngStripBytes / 3) + 7;
  const int h = static_cast<int>(kPngStripsPerGroup) + 3;
  RgbBuffer picture = test::SolidPicture(w, h, 40, 90, 200);
  // One byte per row is changed, at a place that moves from row to row, so rows that were swapped
  // or lost between strips do not go unnoticed in the flat picture.
  for (int y = 0; y < h; ++y) picture.row(y)[(y * 7919) % (3 * w)] = static_cast<uint8_t>(y);
  TempDir dir;
  setenv("SOURCE_DATE_EPOCH", "0", 1);
  std::vector<uint8_t> files[2];
  for (unsigned threads : {1u, 3u}) {
    ThreadPool pool(threads);
    ScopedThreadPool use(&pool);
    ASSERT_TRUE(RgbToPngFile(dir.File("wide.png"), picture.data(), w, h, 0.0));
    files[threads == 1 ? 0 : 1] = ReadBytes(dir.File("wide.png"));
  }
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(PixelsOf(PngFileToRgb(dir.File("wide.png"))), PixelsOf(picture));
}

TEST(RgbToPngFile, StampsSourceDateEpochSoTwoRunsGiveIdenticalBytes) {
  TempDir dir;
  RgbBuffer picture = test::RandomPicture(13, 7, 5);
  setenv("SOURCE_DATE_EPOCH", "946684800", 1);  // 2000-01-01 00:00:00 UTC
  ASSERT_TRUE(RgbToPngFile(dir.File("a.png"), picture.data(), 13, 7, 0.0));
  ASSERT_TRUE(RgbToPngFile(dir.File("b.png"), picture.data(), 13, 7, 0.0));
  setenv("SOURCE_DATE_EPOCH", "not a time", 1);  // ignored: the current time
  ASSERT_TRUE(RgbToPngFile(dir.File("c.png"), picture.data(), 13, 7, 0.0));
  unsetenv("SOURCE_DATE_EPOCH");
  const auto a = ReadBytes(dir.File("a.png"));
  EXPECT_EQ(a, ReadBytes(dir.File("b.png")));
  // The year takes two bytes, high one first: 0x07D0 is 2000. Month, day, hour, minute and second
  // follow with one byte each.
  EXPECT_EQ(test::PngChunkData(a, "tIME"), (std::vector<uint8_t>{0x07, 0xD0, 1, 1, 0, 0, 0}));
  EXPECT_NE(test::PngChunkData(ReadBytes(dir.File("c.png")), "tIME"), test::PngChunkData(a, "tIME"));
}

}  // namespace
}  // namespace quillon
