// SPDX-License-Identifier: MIT
#include "library/archive_stream.h"

#include <bit>
#include <cstring>

#include "codecs/byte_order.h"

namespace quillon {

namespace {

// Converts integers, doubles and length-prefixed strings to and from a little-endian byte layout.
// The reader moves a single offset forward through bytes it does not own, and the writer appends
// to its own vector. Values carry no type or field marks, so they must be read in the order they
// were written.
constexpr uint8_t kWordFollows = 0xFF;
constexpr uint16_t kDwordFollows = 0xFFFF;
constexpr uint16_t kFirstReservedWord = 0xFFFE;

}  // namespace

bool ArchiveReader::Take(void* out, size_t count) {
  // Comparing with what remains, not adding count to the offset, cannot overflow, and it keeps the
  // offset within the span so that remaining() never wraps.
  if (count > remaining()) return false;
  std::memcpy(out, m_bytes.data() + m_offset, count);
  m_offset += count;
  return true;
}

bool ArchiveReader::ReadInt32(int& value) {
  uint8_t b[4];
  if (!Take(b, sizeof b)) return false;
  value = static_cast<int>(ReadLe32(b));
  return true;
}

bool ArchiveReader::ReadDouble(double& value) {
  uint8_t b[8];
  if (!Take(b, sizeof b)) return false;
  // The low half comes first: for 1.0 the word at b is 0 and the one at b + 4 is 0x3FF00000.
  value = std::bit_cast<double>(static_cast<uint64_t>(ReadLe32(b + 4)) << 32 | ReadLe32(b));
  return true;
}

bool ArchiveReader::ReadString(std::string& value) {
  uint8_t first = 0;
  if (!Take(&first, 1)) return false;
  size_t length = first;
  if (first == kWordFollows) {
    uint8_t w[2];
    if (!Take(w, sizeof w)) return false;
    const uint16_t word = ReadLe16(w);
    if (word == kDwordFollows) {
      int dword = 0;
      if (!ReadInt32(dword)) return false;
      // Going through uint32_t keeps a length of 2^31 or more from being sign-extended into a huge
      // size_t.
      length = static_cast<uint32_t>(dword);
    } else if (word >= kFirstReservedWord) {
      // FF FE FF marks a wide-character string, a form this program never
      // writes; it is read as damage rather than guessed at.
      return false;
    } else {
      length = word;
    }
  }
  // Checked before assign, so a damaged length neither allocates memory nor reads past the end.
  // The prefix stays consumed on failure.
  if (length > remaining()) return false;
  value.assign(reinterpret_cast<const char*>(m_bytes.data() + m_offset), length);
  m_offset += length;
  return true;
}

void ArchiveWriter::Put(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  m_bytes.insert(m_bytes.end(), p, p + count);
}

void ArchiveWriter::WriteInt32(int value) {
  uint8_t b[4];
  WriteLe32(b, static_cast<uint32_t>(value));
  Put(b, sizeof b);
}

void ArchiveWriter::WriteDouble(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  uint8_t b[8];
  WriteLe32(b, static_cast<uint32_t>(bits));
  WriteLe32(b + 4, static_cast<uint32_t>(bits >> 32));
  Put(b, sizeof b);
}

void ArchiveWriter::WriteString(const std::string& value) {
  const size_t length = value.size();
  // 254 is the longest one-byte length, as FF announces the wider form: 300 is written as FF 2C
  // 01.
  if (length < kWordFollows) {
    const auto b = static_cast<uint8_t>(length);
    Put(&b, 1);
  } else if (length < kFirstReservedWord) {
    uint8_t b[3] = {kWordFollows};
    WriteLe16(b + 1, static_cast<uint32_t>(length));
    Put(b, sizeof b);
  } else {
    const uint8_t b[3] = {kWordFollows, 0xFF, 0xFF};
    Put(b, sizeof b);
    WriteInt32(static_cast<int>(static_cast<uint32_t>(length)));
  }
  Put(value.data(), length);
}

}  // namespace quillon
