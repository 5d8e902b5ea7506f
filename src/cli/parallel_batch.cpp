// SPDX-License-Identifier: MIT
#include "cli/parallel_batch.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace quillon {

void RunParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  const size_t threads = std::min<size_t>(std::max(jobs, 1u), count);
  if (threads <= 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::jthread> pool;
  pool.reserve(threads);
  for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
}

unsigned DefaultJobCount() { return std::max(std::thread::hardware_concurrency(), 1u); }

unsigned MaxJobCount() { return 2 * DefaultJobCount(); }

}  // namespace quillon
