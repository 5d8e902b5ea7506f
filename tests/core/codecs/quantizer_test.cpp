// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "codecs/codec_state.h"
#include "codecs/colour_octree.h"
#include "codecs/colour_quantizer.h"
#include "codecs/pixel_buffer.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Checks the colour quantizer against its reference form and against results worked out in the
// tests. Quantize runs either form on a picture and hands back indices and palette in a Quantized;
// both buffers are filled with marker bytes beforehand, so that places left unwritten can be told
// apart. Other tests pin down the cell index, the rounded means, ties between entries, the
// direction of odd rows, and how the last error and the progress callback behave.
struct Quantized {
  bool ok = false;
  std::vector<uint8_t> indices;
  Palette256 palette{};
};

Quantized Quantize(const RgbBuffer& picture, int colours, bool reference = false) {
  Quantized q;
  q.indices.assign(static_cast<size_t>(picture.width) * picture.height, 0xEE);
  // Tests compare against 0xAB to prove that an entry's fourth byte and entries past the requested
  // count are left untouched.
  q.palette.fill(0xAB);
  q.ok = (reference ? QuantizeRgbReference : QuantizeRgb)(
      picture.data(), q.indices.data(), picture.width, picture.height, colours, q.palette.data());
  return q;
}

// Palette entries store blue first, then green and red; this turns them round into the order of
// the picture's pixels.
std::array<uint8_t, 3> EntryRgb(const Palette256& p, int i) {
  return {p[4 * i + 2], p[4 * i + 1], p[4 * i]};
}

// A picture whose channels stay in a narrow band, so colours fall in few cells
// and the diffusion moves pixels between neighbouring cells.
RgbBuffer BandPicture(int w, int h, int low, int span, uint32_t seed) {
  RgbBuffer p = RgbBuffer::Allocate(w, h);
  std::mt19937 rng(seed);
  // Values run from low to low + span - 1. For 90 and 50 that is 90 to 139, or cells 11 to 17 of 8
  // values each, so seven cells per channel.
  for (size_t i = 0; i < p.size(); ++i) p.data()[i] = static_cast<uint8_t>(low + rng() % span);
  return p;
}

TEST(QuantizeRgb, FastFormGivesTheReferenceIndicesAndPalette) {
  // Single pixels, single rows and single columns leave the error diffusion without some or all of
  // its neighbours.
  const std::tuple<int, int> sizes[] = {{1, 1},  {1, 13},   {7, 1},  {3, 5},
                                        {17, 9}, {101, 37}, {255, 3}};
  uint32_t seed = 1;
  for (auto [w, h] : sizes) {
    // 0 is too few and 300 is more than a byte index can address; the two forms have to agree
    // there too.
    for (int colours : {0, 1, 2, 16, 200, 256, 300}) {
      for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(testing::Message()
                     << w << "x" << h << " colours " << colours << " kind " << kind);
        const RgbBuffer picture =
            kind == 0 ? test::RandomPicture(w, h, seed++) : BandPicture(w, h, 90, 50, seed++);
        const Quantized fast = Quantize(picture, colours);
        const Quantized reference = Quantize(picture, colours, true);
        // Success is asserted first, since two failed runs could leave equal marker bytes and pass
        // the comparison.
        ASSERT_TRUE(fast.ok);
        ASSERT_TRUE(reference.ok);
        EXPECT_EQ(fast.indices, reference.indices);
        EXPECT_EQ(fast.palette, reference.palette);
      }
    }
  }
}

TEST(QuantizeRgb, LeafIndexInterleavesTheTopFiveBitsRedHighest) {
  for (int v = 0; v < 256; ++v) {
    uint32_t expected = 0;
    // Bit 3 + k of red lands on bit 3k + 2, green one place lower and blue two. For 0x88, bits 7
    // and 3 go to bits 14 and 2, giving 0x4004; the low three bits of a value have no effect.
    for (int k = 0; k < 5; ++k)
      if (v & (1 << (3 + k))) expected |= 1u << (3 * k + 2);
    EXPECT_EQ(OctreeLeafIndex(static_cast<uint8_t>(v), 0, 0), expected);
    EXPECT_EQ(OctreeLeafIndex(0, static_cast<uint8_t>(v), 0), expected >> 1);
    EXPECT_EQ(OctreeLeafIndex(0, 0, static_cast<uint8_t>(v)), expected >> 2);
  }
}

TEST(QuantizeRgb, FewCellsKeepOneRoundedMeanEntryEach) {
  // Pixels scattered inside a handful of cells; each cell becomes one entry,
  // the rounded mean of its exact values.
  const int w = 23, h = 11;
  RgbBuffer picture = RgbBuffer::Allocate(w, h);
  // Every base is a multiple of 8, so adding 0 to 7 stays within its cell, and 248 + 7 = 255 still
  // fits a byte.
  const std::array<uint8_t, 3> bases[] = {
      {0, 0, 0}, {200, 16, 40}, {96, 96, 96}, {248, 248, 248}, {8, 120, 64}};
  std::mt19937 rng(7);
  std::map<int, std::array<uint64_t, 4>> sums;  // cell -> r, g, b, count
  for (int i = 0; i < w * h; ++i) {
    const auto& base = bases[rng() % 5];
    uint8_t* p = picture.data() + 3 * i;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(base[c] + rng() % 8);
    auto& s = sums[static_cast<int>(OctreeLeafIndex(p[0], p[1], p[2]))];
    for (int c = 0; c < 3; ++c) s[c] += p[c];
    ++s[3];
  }
  // A set, because the order of the entries is not part of this check. Adding half the count
  // before dividing rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3.
  std::set<std::array<uint8_t, 3>> expected;
  for (const auto& [cell, s] : sums)
    expected.insert({static_cast<uint8_t>((s[0] + s[3] / 2) / s[3]),
                     static_cast<uint8_t>((s[1] + s[3] / 2) / s[3]),
                     static_cast<uint8_t>((s[2] + s[3] / 2) / s[3])});
  // Means from different cells cannot coincide, so a smaller set would mean that the random draw
  // missed a cell.
  ASSERT_EQ(expected.size(), 5u);

  // 5 colours are just enough to keep each cell without merging; with more, the spare entries must
  // come out black.
  for (int colours : {5, 16, 256}) {
    const Quantized q = Quantize(picture, colours);
    ASSERT_TRUE(q.ok);
    std::set<std::array<uint8_t, 3>> found;
    for (int i = 0; i < 5; ++i) found.insert(EntryRgb(q.palette, i));
    EXPECT_EQ(found, expected) << colours;
    for (int i = 5; i < colours; ++i)
      EXPECT_EQ(EntryRgb(q.palette, i), (std::array<uint8_t, 3>{0, 0, 0}));
    for (int i = 0; i < colours; ++i)
      EXPECT_EQ(q.palette[4 * i + 3], 0xAB) << "byte 3 is left alone";
    EXPECT_TRUE(std::all_of(q.indices.begin(), q.indices.end(), [](uint8_t v) { return v < 5; }));
  }
}

TEST(QuantizeRgb, SingleColourGivesOneEntryAndAllIndicesZero) {
  // None of the values is a multiple of 8, so an entry made from the cell's corner instead of its
  // mean would fail.
  const RgbBuffer picture = test::SolidPicture(9, 4, 30, 140, 250);
  const Quantized q = Quantize(picture, 256);
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(EntryRgb(q.palette, 0), (std::array<uint8_t, 3>{30, 140, 250}));
  for (int i = 1; i < 256; ++i)
    EXPECT_EQ(EntryRgb(q.palette, i), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_TRUE(std::all_of(q.indices.begin(), q.indices.end(), [](uint8_t v) { return v == 0; }));
}

TEST(QuantizeRgb, ZeroColoursBehavesAsOneTheRoundedMeanOfThePicture) {
  const RgbBuffer picture = test::RandomPicture(13, 7, 3);
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i < picture.size(); ++i) sum[i % 3] += picture.data()[i];
  const uint64_t n = 13 * 7;
  // Negative counts are treated like 0.
  for (int colours : {0, 1, -5}) {
    const Quantized q = Quantize(picture, colours);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(EntryRgb(q.palette, 0),
              (std::array<uint8_t, 3>{static_cast<uint8_t>((sum[0] + n / 2) / n),
                                      static_cast<uint8_t>((sum[1] + n / 2) / n),
                                      static_cast<uint8_t>((sum[2] + n / 2) / n)}));
    EXPECT_EQ(q.palette[4], 0xAB) << "only the requested entries are written";
    EXPECT_TRUE(std::all_of(q.indices.begin(), q.indices.end(), [](uint8_t v) { return v == 0; }));
  }
}

TEST(QuantizeRgb, EqualDistancesGoToTheLowerIndex) {
  // Entries (8, 0, 0) and (0, 0, 0) are both 48 from the centre (4, 4, 4) of
  // the black cell. The walk from child 7 down puts (8, 0, 0) first, so a
  // black pixel takes index 0.
  RgbBuffer picture = test::SolidPicture(2, 1, 0, 0, 0);
  // Byte 3 is the red of the second pixel, which puts it in the neighbouring cell along red.
  picture.data()[3] = 8;
  const Quantized q = Quantize(picture, 2);
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(EntryRgb(q.palette, 0), (std::array<uint8_t, 3>{8, 0, 0}));
  EXPECT_EQ(EntryRgb(q.palette, 1), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(q.indices[0], 0);
}

TEST(QuantizeRgb, OddRowsRunRightToLeft) {
  // Rows of exact black carry no error, so the last row is diffused on its own.
  // [black, X] maps X right to left; [black, black, mirror(X)] maps the mirror
  // left to right. Both pictures have the same cells, hence the same palette.
  const int w = 41;
  const RgbBuffer x = BandPicture(w, 1, 100, 32, 11);
  // Puts X, or its mirror image, in the last row. With one black row above, that is row 1, an odd
  // one; with two it is row 2, an even one. The rows above are not written here and count on
  // Allocate giving zeroed pixels.
  auto build = [&](int blackRows, bool mirrored) {
    RgbBuffer p = RgbBuffer::Allocate(w, blackRows + 1);
    for (int i = 0; i < w; ++i) {
      const int from = mirrored ? w - 1 - i : i;
      std::copy_n(x.data() + 3 * from, 3, p.row(blackRows) + 3 * i);
    }
    return p;
  };
  auto lastRow = [&](const Quantized& q, int rows) {
    return std::vector<uint8_t>(q.indices.begin() + (rows - 1) * w, q.indices.end());
  };
  const Quantized odd = Quantize(build(1, false), 256);
  const Quantized evenMirrored = Quantize(build(2, true), 256);
  const Quantized evenPlain = Quantize(build(2, false), 256);
  // Indices can be compared only if they refer to the same palette. The differing number of black
  // pixels does not matter, as their mean is black either way.
  ASSERT_EQ(odd.palette, evenMirrored.palette);
  std::vector<uint8_t> mirrored = lastRow(evenMirrored, 3);
  // Pixel i of the mirrored row is pixel w - 1 - i of X, so the indices are turned round before
  // the comparison.
  std::reverse(mirrored.begin(), mirrored.end());
  EXPECT_EQ(lastRow(odd, 2), mirrored);
  EXPECT_NE(lastRow(odd, 2), lastRow(evenPlain, 3)) << "the direction must matter for this row";
}

TEST(QuantizeRgb, RefusesMissingBuffersAndReportsCancellationAsFailure) {
  RgbBuffer picture = test::RandomPicture(4, 4, 1);
  std::vector<uint8_t> idx(16);
  Palette256 pal{};
  EXPECT_FALSE(QuantizeRgb(nullptr, idx.data(), 4, 4, 16, pal.data()));
  EXPECT_EQ(GetLastCodecError(), 5);
  EXPECT_FALSE(QuantizeRgb(picture.data(), nullptr, 4, 4, 16, pal.data()));
  EXPECT_EQ(GetLastCodecError(), 5);
  EXPECT_FALSE(QuantizeRgb(picture.data(), idx.data(), 4, 4, 16, nullptr));
  EXPECT_EQ(GetLastCodecError(), 5);

  // Static storage lets the lambda below use the list without capturing it; the clear drops what
  // an earlier run in the same process left there.
  static std::vector<std::pair<int, int>> calls;
  calls.clear();
  GetCodecThreadState().progress = [](int done, int total) {
    calls.emplace_back(done, total);
    // A nonzero return means go on and 0 means stop, so the call with done = 3 cancels.
    return done < 3 ? 1 : 0;
  };
  EXPECT_FALSE(QuantizeRgb(picture.data(), idx.data(), 4, 4, 16, pal.data()));
  // Removed before the last call, which would otherwise be cancelled in the same way.
  GetCodecThreadState().progress = nullptr;
  EXPECT_EQ(GetLastCodecError(), 1);
  // Four rows are reported against a total of 5, and no further call comes after the one that
  // returned 0.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));
  EXPECT_TRUE(QuantizeRgb(picture.data(), idx.data(), 4, 4, 16, pal.data()));
  // A run that succeeds also resets the error left by the cancelled one.
  EXPECT_EQ(GetLastCodecError(), 0);
}

}  // namespace
}  // namespace quillon
