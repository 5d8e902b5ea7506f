// SPDX-License-Identifier: MIT
#include "codecs/parallel_bands.h"

#include <algorithm>

#include "codecs/codec_state.h"
#include "platform/thread_pool.h"

namespace quillon {

ScopedThreadPool::ScopedThreadPool(ThreadPool* pool) : m_previous(GetCodecThreadState().pool) {
  GetCodecThreadState().pool = pool;
}

ScopedThreadPool::~ScopedThreadPool() { GetCodecThreadState().pool = m_previous; }

void ForEachBand(size_t count, const std::function<void(size_t)>& work) {
  const CodecThreadState& state = GetCodecThreadState();
  ThreadPool* pool = state.pool;
  if (!pool || pool->size() <= 1 || state.progress) {
    for (size_t i = 0; i < count; ++i) {
      if (state.beforeBand) state.beforeBand();
      work(i);
    }
    return;
  }
  pool->ForEach(count, [&](size_t i) {
    // The pool is per-thread state, so it is installed for each item; bands started inside work(i)
    // then find it too.
    ScopedThreadPool same(pool);
    work(i);
  });
}

int RowsPerBand(size_t rowBytes) {
  // A zero row size counts as 1 to avoid dividing by zero, and a row above 256 KiB still gets its
  // own band; 11520-byte rows give 262144 / 11520 = 22.
  return static_cast<int>(std::clamp<size_t>(kBandBytes / std::max<size_t>(rowBytes, 1), 1, 1 << 20));
}

void ForEachRowBand(int rows, size_t rowBytes, const std::function<void(int first, int end)>& work) {
  if (rows <= 0) return;
  const int perBand = RowsPerBand(rowBytes);
  // Rounds up so leftover rows get a band: 50 rows at 22 each make 71 / 22 = 3.
  const size_t bands = (static_cast<size_t>(rows) + perBand - 1) / perBand;
  ForEachBand(bands, [&](size_t band) {
    const int first = static_cast<int>(band) * perBand;
    work(first, std::min(rows, first + perBand));
  });
}

}  // namespace quillon
