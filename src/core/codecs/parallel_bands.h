// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   ScopedThreadPool threads(&pool);           // once per thread that starts work
//   ForEachRowBand(height, width * 3, [&](int first, int end) { ...rows first..end-1... });
// Bands depend only on the picture's size, never on the number of threads, so work
// whose bands are independent gives the same bytes on one thread and on many.

#include <cstddef>
#include <functional>

namespace quillon {

class ThreadPool;

// Installs `pool` (or none) as the calling thread's pool for the object's lifetime.
class ScopedThreadPool {
 public:
  explicit ScopedThreadPool(ThreadPool* pool);
  ~ScopedThreadPool();
  ScopedThreadPool(const ScopedThreadPool&) = delete;
  ScopedThreadPool& operator=(const ScopedThreadPool&) = delete;

 private:
  ThreadPool* m_previous;
};

// Runs work(0) … work(count - 1) on the calling thread's pool, each item seeing the
// same pool for work of its own. Without a pool, or while a progress callback is
// installed (its calls keep their order), the items run in order on the calling thread,
// each after the thread's beforeBand.
void ForEachBand(size_t count, const std::function<void(size_t)>& work);

// About this many bytes of picture per band: enough work to outweigh handing it
// over, small enough to share a 4K picture among many cores.
inline constexpr size_t kBandBytes = size_t{256} << 10;

// Rows per band for rows of `rowBytes` bytes.
int RowsPerBand(size_t rowBytes);

// Splits rows 0..rows-1 into bands of RowsPerBand(rowBytes) rows and runs
// work(first, end) for each through ForEachBand.
void ForEachRowBand(int rows, size_t rowBytes, const std::function<void(int first, int end)>& work);

}  // namespace quillon
