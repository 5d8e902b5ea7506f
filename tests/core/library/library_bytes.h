// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// Builds library files byte by byte, independently of the writer under test.
class LibraryBytes {
 public:
  LibraryBytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  LibraryBytes& F64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
  }
  LibraryBytes& Raw(std::vector<uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A name with a one-byte length prefix.
  LibraryBytes& ShortName(const std::string& name) {
    m_bytes.push_back(static_cast<uint8_t>(name.size()));
    m_bytes.insert(m_bytes.end(), name.begin(), name.end());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  std::vector<uint8_t> Cut(size_t size) const {
    return std::vector<uint8_t>(m_bytes.begin(), m_bytes.begin() + static_cast<long>(size));
  }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace quillon::test
