// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillon {

// Reads the framework's little-endian archive layout from bytes in memory.
// Every read checks the remaining length first; a read past the end returns
// false and leaves the output unchanged.
class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

  bool ReadInt32(int& value);
  bool ReadDouble(double& value);
  // A name with its length prefix: one byte L below 255; else FF and a uint16
  // L below 0xFFFE; else FF, FF FF and a uint32 L. The bytes are not converted.
  bool ReadString(std::string& value);

  size_t remaining() const { return m_bytes.size() - m_offset; }

 private:
  bool Take(void* out, size_t count);

  std::span<const uint8_t> m_bytes;
  size_t m_offset = 0;
};

// Writes the same layout into a growing byte vector.
class ArchiveWriter {
 public:
  void WriteInt32(int value);
  void WriteDouble(double value);
  void WriteString(const std::string& value);

  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  void Put(const void* data, size_t count);

  std::vector<uint8_t> m_bytes;
};

// The smallest number of bytes a record with a name prefix and `valueBytes` of
// values takes; used to bound a count against the bytes that can hold it.
inline constexpr size_t MinRecordBytes(size_t valueBytes) { return 1 + valueBytes; }

}  // namespace quillon
