// SPDX-License-Identifier: MIT
#include "cli/parallel_batch.h"

#include <algorithm>

#include "codecs/parallel_bands.h"
#include "platform/thread_count.h"
#include "platform/thread_pool.h"

namespace quillon {

void RunParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  // Threads beyond the items only help with bands, which more threads than the
  // usable cores cannot speed up.
  const size_t useful = std::max<size_t>(count, UsableCpuCount());
  ThreadPool pool(static_cast<unsigned>(std::min<size_t>(jobs, useful)));
  ScopedThreadPool use(&pool);
  ForEachBand(count, work);
}

unsigned DefaultJobCount() { return ThreadCount(); }

unsigned MaxJobCount() { return std::max(2 * UsableCpuCount(), DefaultJobCount()); }

}  // namespace quillon
