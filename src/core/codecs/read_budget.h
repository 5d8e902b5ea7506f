// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/pixel_buffer.h"

namespace quillon {

// One read of a picture file may allocate, in total, at most four times the
// RGB picture its header declares plus 16 MiB of working memory (rows, tables,
// a library's state, metadata), and never more than 1 GiB. A 16384 x 16384
// picture is 768 MiB, so every reader that needs the picture and a few rows
// opens it; a reader that would need a second picture-sized buffer at that
// size (the coefficients of a progressive JPEG, a whole-image raster) is
// refused with the out-of-memory error before it allocates.
inline constexpr size_t kReadMemoryCap = size_t{1} << 30;
inline constexpr size_t kReadWorkingMemory = size_t{16} << 20;
inline constexpr uint64_t kReadPictureMultiple = 4;

// The budget of one read of a w x h picture.
constexpr size_t ReadBudgetFor(uint64_t w, uint64_t h) {
  if (w == 0 || h == 0 || w > kMaxImagePixels || h > kMaxImagePixels || w * h > kMaxImagePixels)
    return kReadWorkingMemory;
  const uint64_t honest = kReadPictureMultiple * w * h * 3 + kReadWorkingMemory;
  return static_cast<size_t>(honest < kReadMemoryCap ? honest : kReadMemoryCap);
}

// What one read has allocated against its budget. Every allocation the read
// makes, its own and its library's, is taken before it is made.
class ReadBudget {
 public:
  explicit ReadBudget(size_t limit = kReadWorkingMemory) : m_limit(limit) {}

  // Sets the limit once the picture's size is known (never below what is taken).
  void SetLimit(size_t limit) { m_limit = limit > m_used ? limit : m_used; }
  // Takes `bytes`; false, taking nothing, when that would pass the limit.
  bool Take(size_t bytes) {
    if (bytes > m_limit - m_used) return false;
    m_used += bytes;
    return true;
  }
  void Give(size_t bytes) { m_used -= bytes < m_used ? bytes : m_used; }
  size_t left() const { return m_limit - m_used; }
  size_t used() const { return m_used; }

 private:
  size_t m_limit;
  size_t m_used = 0;
};

}  // namespace quillon
