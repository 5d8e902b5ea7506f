// SPDX-License-Identifier: MIT
#include "cli/parallel_batch.h"

#include "codecs/parallel_bands.h"
#include "platform/thread_pool.h"

namespace quillon {

void RunParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  ThreadPool pool(jobs);
  ScopedThreadPool use(&pool);
  ForEachBand(count, work);
}

}  // namespace quillon
