// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillon {

class BufferedFileReader;

// Reads variable-width codes, least significant bit first, from the data
// sub-blocks of one GIF image; codes may span sub-blocks. The data end at the
// empty sub-block or at the end of the file.
class GifCodeReader {
 public:
  // The file is at the first sub-block's length byte.
  explicit GifCodeReader(BufferedFileReader& file) : m_file(file) {}

  // False once fewer bits than one code are left.
  bool Read(int width, uint32_t& code);

 private:
  bool NextByte(uint8_t& b);

  BufferedFileReader& m_file;
  size_t m_blockLeft = 0;
  bool m_ended = false;
  uint32_t m_bits = 0;
  int m_bitCount = 0;
};

// A conventional LZW decoder for GIF image data, one pixel value at a time.
class GifLzwDecoder {
 public:
  static constexpr int kEnd = -2;      // end code, or no data left
  static constexpr int kCorrupt = -1;  // a code the table cannot hold

  // minCodeSize must be 1..11 (codes are at most 12 bits).
  GifLzwDecoder(GifCodeReader& reader, int minCodeSize);

  // The next pixel value (below 1 << minCodeSize), kEnd or kCorrupt.
  int Next();

 private:
  void ResetTable();
  // The first code after a start or a clear: further clear codes are skipped,
  // and it must be a literal.
  int FirstCode();

  static constexpr int kTableSize = 4096;
  GifCodeReader& m_reader;
  const int m_minCodeSize;
  const uint32_t m_clear;
  const uint32_t m_endCode;
  int m_width = 0;
  uint32_t m_limit = 0;
  uint32_t m_nextFree = 0;
  uint32_t m_old = 0;
  uint32_t m_first = 0;
  bool m_fresh = true;
  std::array<uint16_t, kTableSize> m_prefix{};
  std::array<uint16_t, kTableSize> m_suffix{};
  std::array<uint16_t, kTableSize + 1> m_stack{};
  size_t m_stackSize = 0;
};

}  // namespace quillon
