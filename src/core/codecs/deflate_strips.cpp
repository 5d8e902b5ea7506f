// SPDX-License-Identifier: MIT
// Pieces are compressed with libdeflate, which only makes whole streams: its last block
// is marked final. To continue the stream, the block structure is walked (codes decoded,
// nothing copied out) to find that block's header, its final bit is cleared, and an empty
// stored block brings the stream to a byte boundary for the next piece.
#include "codecs/deflate_strips.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <new>

namespace quillon {
namespace {

// Reads a raw deflate stream bit by bit, least significant bit first.
class BitWalker {
 public:
  BitWalker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  // The next n bits (n <= 16) without consuming them; bits past the end read as 0.
  uint32_t Peek(int n) const {
    const size_t byte = m_bit >> 3;
    uint32_t word = 0;
    if (byte + 4 <= m_size) {
      const uint8_t* d = m_data + byte;
      word = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
    } else {
      for (size_t i = 0; byte + i < m_size; ++i)
        word |= static_cast<uint32_t>(m_data[byte + i]) << (8 * i);
    }
    return (word >> (m_bit & 7)) & ((1u << n) - 1);
  }
  uint32_t Take(int n) {
    const uint32_t v = Peek(n);
    m_bit += static_cast<size_t>(n);
    return v;
  }
  void Skip(size_t n) { m_bit += n; }
  void AlignToByte() { m_bit = (m_bit + 7) & ~size_t{7}; }
  size_t bit() const { return m_bit; }
  bool overrun() const { return m_bit > m_size * 8; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_bit = 0;
};

constexpr int kCodeBits = 15;
constexpr int kFastBits = 10;

// A canonical prefix code: a table for codes of up to kFastBits bits indexed by the next
// stream bits (symbol | length << 9, 0 for none), and the counts and symbols per length
// for the longer codes, decoded a bit at a time.
struct PrefixCode {
  std::array<uint16_t, 1 << kFastBits> fast;
  int perLength[kCodeBits + 1];
  uint16_t symbols[288];
};

bool BuildCode(const uint8_t* lengths, int count, PrefixCode& code) {
  std::fill(std::begin(code.perLength), std::end(code.perLength), 0);
  for (int s = 0; s < count; ++s) ++code.perLength[lengths[s]];
  code.perLength[0] = 0;
  int offsets[kCodeBits + 2] = {};
  int next[kCodeBits + 1] = {};
  int first = 0;
  for (int len = 1; len <= kCodeBits; ++len) {
    first = (first + code.perLength[len - 1]) << 1;
    next[len] = first;
    if (first + code.perLength[len] > (1 << len)) return false;  // over-subscribed
    offsets[len + 1] = offsets[len] + code.perLength[len];
  }
  code.fast.fill(0);
  for (int s = 0; s < count; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    code.symbols[offsets[len]++] = static_cast<uint16_t>(s);
    const int c = next[len]++;
    if (len > kFastBits) continue;
    int reversed = 0;
    for (int i = 0; i < len; ++i) reversed |= ((c >> i) & 1) << (len - 1 - i);
    const auto entry = static_cast<uint16_t>(s | (len << 9));
    for (int i = reversed; i < (1 << kFastBits); i += 1 << len) code.fast[i] = entry;
  }
  return true;
}

// The next symbol, or -1 for a bit pattern with no code.
int Decode(BitWalker& in, const PrefixCode& code) {
  const uint16_t entry = code.fast[in.Peek(kFastBits)];
  if (entry != 0) {
    in.Skip(entry >> 9);
    return entry & 511;
  }
  int value = 0;
  int first = 0;
  int index = 0;
  for (int len = 1; len <= kCodeBits; ++len) {
    value |= static_cast<int>(in.Take(1));
    const int count = code.perLength[len];
    if (value - first < count) return code.symbols[index + value - first];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return -1;
}

constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Skips the codes of one compressed block up to and with its end-of-block code.
bool SkipCodes(BitWalker& in, const PrefixCode& literals, const PrefixCode& distances) {
  for (;;) {
    const int symbol = Decode(in, literals);
    if (symbol < 0 || symbol > 285 || in.overrun()) return false;
    if (symbol < 256) continue;
    if (symbol == 256) return true;
    in.Skip(kLengthExtra[symbol - 257]);
    const int distance = Decode(in, distances);
    if (distance < 0 || distance >= 30) return false;
    in.Skip(kDistanceExtra[distance]);
  }
}

bool ReadDynamicTables(BitWalker& in, PrefixCode& literals, PrefixCode& distances) {
  static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                         11, 4,  12, 3, 13, 2, 14, 1, 15};
  const int literalCount = static_cast<int>(in.Take(5)) + 257;
  const int distanceCount = static_cast<int>(in.Take(5)) + 1;
  const int lengthCodes = static_cast<int>(in.Take(4)) + 4;
  uint8_t codeLengths[19] = {};
  for (int i = 0; i < lengthCodes; ++i) codeLengths[kOrder[i]] = static_cast<uint8_t>(in.Take(3));
  auto lengthTable = std::make_unique<PrefixCode>();
  if (!BuildCode(codeLengths, 19, *lengthTable)) return false;
  uint8_t lengths[286 + 30] = {};
  const int total = literalCount + distanceCount;
  for (int i = 0; i < total;) {
    const int symbol = Decode(in, *lengthTable);
    if (symbol < 0 || in.overrun()) return false;
    if (symbol < 16) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    int repeat = 0;
    uint8_t value = 0;
    if (symbol == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(in.Take(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(in.Take(3));
    } else {
      repeat = 11 + static_cast<int>(in.Take(7));
    }
    if (i + repeat > total) return false;
    while (repeat-- > 0) lengths[i++] = value;
  }
  return BuildCode(lengths, literalCount, literals) &&
         BuildCode(lengths + literalCount, distanceCount, distances);
}

void FixedTables(PrefixCode& literals, PrefixCode& distances) {
  uint8_t lengths[288];
  for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  BuildCode(lengths, 288, literals);
  uint8_t five[30];
  for (uint8_t& l : five) l = 5;
  BuildCode(five, 30, distances);
}

}  // namespace

std::optional<FinalDeflateBlock> FindFinalDeflateBlock(const uint8_t* data, size_t size) {
  BitWalker in(data, size);
  auto literals = std::make_unique<PrefixCode>();
  auto distances = std::make_unique<PrefixCode>();
  for (;;) {
    const size_t header = in.bit();
    const bool final = in.Take(1) != 0;
    const uint32_t type = in.Take(2);
    if (type == 0) {
      in.AlignToByte();
      const uint32_t length = in.Take(16);
      const uint32_t complement = in.Take(16);
      if ((length ^ complement) != 0xFFFF) return std::nullopt;
      in.Skip(size_t{length} * 8);
    } else if (type == 1 || type == 2) {
      if (type == 1)
        FixedTables(*literals, *distances);
      else if (!ReadDynamicTables(in, *literals, *distances))
        return std::nullopt;
      if (!SkipCodes(in, *literals, *distances)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (in.overrun()) return std::nullopt;
    if (final) return FinalDeflateBlock{header, in.bit()};
  }
}

StripCompressor::StripCompressor() : m_compressor(libdeflate_alloc_compressor(kStripLevel)) {
  if (!m_compressor) throw std::bad_alloc();
}

StripCompressor::~StripCompressor() { libdeflate_free_compressor(m_compressor); }

std::vector<uint8_t> StripCompressor::Compress(const uint8_t* data, size_t size, bool last) {
  const size_t bound = libdeflate_deflate_compress_bound(m_compressor, size);
  if (m_out.size() < bound) m_out.resize(bound);
  const size_t written = libdeflate_deflate_compress(m_compressor, data, size, m_out.data(), bound);
  if (written == 0) return {};
  if (last) return std::vector<uint8_t>(m_out.begin(), m_out.begin() + written);
  const std::optional<FinalDeflateBlock> block = FindFinalDeflateBlock(m_out.data(), written);
  if (!block) return {};
  std::vector<uint8_t> out(m_out.begin(), m_out.begin() + (block->endBit + 7) / 8);
  out.reserve(out.size() + 5);
  out[block->headerBit / 8] &= static_cast<uint8_t>(~(1u << (block->headerBit % 8)));
  const size_t used = block->endBit % 8;
  if (used != 0) out.back() &= static_cast<uint8_t>((1u << used) - 1);
  // An empty stored block: three zero header bits (in the free bits of the last byte when
  // there are three), then a byte boundary, length 0 and its complement.
  if (used == 0 || 8 - used < 3) out.push_back(0);
  for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) out.push_back(b);
  return out;
}

std::vector<uint8_t> ZlibHeader() { return {0x78, 0x9C}; }

std::vector<uint8_t> ZlibTrailer(uint32_t adler) {
  return {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
          static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)};
}

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  return libdeflate_adler32(adler, data, size);
}

uint32_t CombineAdler32(uint32_t first, uint32_t second, size_t secondSize) {
  return static_cast<uint32_t>(
      adler32_combine64(first, second, static_cast<z_off64_t>(secondSize)));
}

}  // namespace quillon
