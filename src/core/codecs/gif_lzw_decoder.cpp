// SPDX-License-Identifier: MIT
#include "codecs/gif_lzw_decoder.h"

#include "codecs/buffered_file_reader.h"

namespace quillon {

// Turns the sub-blocks of a GIF image back into pixel values. Next takes one code through Read,
// which collects its bits from the bytes NextByte finds inside the sub-blocks. A code's string is
// walked from its last pixel to its first onto a stack, and later calls pop that stack before
// another code is read. The width of the next code depends on how full the table is.
bool GifCodeReader::NextByte(uint8_t& b) {
  while (m_blockLeft == 0) {
    uint8_t length;
    if (m_ended || !m_file.Byte(length) || length == 0) {
      m_ended = true;
      return false;
    }
    m_blockLeft = length;
  }
  if (!m_file.Byte(b)) {
    m_ended = true;
    return false;
  }
  --m_blockLeft;
  return true;
}

bool GifCodeReader::Read(int width, uint32_t& code) {
  while (m_bitCount < width) {
    uint8_t b;
    if (!NextByte(b)) return false;
    m_bits |= static_cast<uint32_t>(b) << m_bitCount;
    m_bitCount += 8;
  }
  code = m_bits & ((1u << width) - 1);
  m_bits >>= width;
  m_bitCount -= width;
  return true;
}

GifLzwDecoder::GifLzwDecoder(GifCodeReader& reader, int minCodeSize)
    : m_reader(reader),
      m_minCodeSize(minCodeSize),
      m_clear(1u << minCodeSize),
      m_endCode(m_clear + 1) {
  // ResetTable leaves these literals alone, since new entries start at m_clear + 2.
  for (uint32_t i = 0; i < m_clear; ++i) m_suffix[i] = static_cast<uint16_t>(i);
  ResetTable();
}

void GifLzwDecoder::ResetTable() {
  m_width = m_minCodeSize + 1;
  m_limit = 2 * m_clear;
  m_nextFree = m_clear + 2;
  m_stackSize = 0;
}

int GifLzwDecoder::FirstCode() {
  uint32_t code;
  do {
    if (!m_reader.Read(m_width, code)) return kEnd;
  } while (code == m_clear);
  if (code == m_endCode) return kEnd;
  if (code > m_clear) return kCorrupt;
  m_old = m_first = code;
  return static_cast<int>(code);
}

int GifLzwDecoder::Next() {
  if (m_fresh) {
    m_fresh = false;
    return FirstCode();
  }
  if (m_stackSize > 0) return m_stack[--m_stackSize];

  uint32_t code;
  if (!m_reader.Read(m_width, code)) return kEnd;
  if (code == m_clear) {
    ResetTable();
    return FirstCode();
  }
  if (code == m_endCode) return kEnd;

  const uint32_t read = code;
  if (code > m_nextFree) return kCorrupt;
  // The code names the entry this step is about to add: the previous string plus its own first
  // pixel. With minCodeSize 2, the codes 1, 6 give 1, then 1 1.
  if (code == m_nextFree) {
    m_stack[m_stackSize++] = static_cast<uint16_t>(m_first);
    code = m_old;
  }
  // Table entries only ever point to lower codes, so the walk ends.
  while (code >= m_clear) {
    if (m_stackSize >= m_stack.size()) return kCorrupt;
    m_stack[m_stackSize++] = m_suffix[code];
    code = m_prefix[code];
  }
  if (m_stackSize >= m_stack.size()) return kCorrupt;
  m_first = m_suffix[code];
  m_stack[m_stackSize++] = static_cast<uint16_t>(m_first);
  if (m_nextFree < kTableSize) {
    m_prefix[m_nextFree] = static_cast<uint16_t>(m_old);
    m_suffix[m_nextFree] = static_cast<uint16_t>(m_first);
    ++m_nextFree;
    // With minCodeSize 8, storing entry 511 brings m_nextFree to 512 and codes go from 9 to 10
    // bits; once m_limit is 4096 the width stays 12.
    if (m_nextFree >= m_limit && m_limit < kTableSize) {
      m_limit *= 2;
      ++m_width;
    }
  }
  m_old = read;
  return m_stack[--m_stackSize];
}

}  // namespace quillon
