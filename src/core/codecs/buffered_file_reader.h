// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quillon {

// Reads an open file through one buffer, byte by byte or in pieces, so a
// reader never holds the whole file. Knows the file's length for plausibility
// checks before allocating.
class BufferedFileReader {
 public:
  // The file is read from its current position; `length` is its total length.
  BufferedFileReader(std::FILE* file, int64_t length)
      : m_file(file),
        m_length(length < 0 ? 0 : static_cast<uint64_t>(length)),
        m_position(Tell(file)),
        m_buffer(std::make_unique<uint8_t[]>(kSize)) {}

  bool Byte(uint8_t& b) {
    if (m_next == m_end && !Fill()) return false;
    b = m_buffer[m_next++];
    return true;
  }

  // True when all n bytes were read.
  bool Read(uint8_t* dst, size_t n) { return Take(dst, n); }

  // True when all n bytes were there to skip.
  bool Skip(size_t n) { return Take(nullptr, n); }

  // Bytes between the reading position and the end of the file.
  uint64_t Remaining() const {
    const uint64_t at = m_position - (m_end - m_next);
    return at < m_length ? m_length - at : 0;
  }

 private:
  static constexpr size_t kSize = 1 << 16;
  static uint64_t Tell(std::FILE* f) {
    const long at = std::ftell(f);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
  }
  // Moves past n bytes, copying them to dst unless it is null.
  bool Take(uint8_t* dst, size_t n) {
    while (n > 0) {
      if (m_next == m_end && !Fill()) return false;
      const size_t take = n < m_end - m_next ? n : m_end - m_next;
      if (dst) {
        std::memcpy(dst, m_buffer.get() + m_next, take);
        dst += take;
      }
      m_next += take;
      n -= take;
    }
    return true;
  }
  bool Fill() {
    m_next = 0;
    m_end = std::fread(m_buffer.get(), 1, kSize, m_file);
    m_position += m_end;
    return m_end > 0;
  }

  std::FILE* m_file;
  uint64_t m_length;
  uint64_t m_position;  // file position after the buffered bytes
  std::unique_ptr<uint8_t[]> m_buffer;
  size_t m_next = 0;
  size_t m_end = 0;
};

}  // namespace quillon
