// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

namespace quillon {

// Runs work(0) … work(count - 1) on up to `jobs` threads, each taking the
// next index when it is free; returns when all are done. The row bands of each
// item's pictures share the same threads, so no more than `jobs` ever run: one
// item gets every thread, many items one each. With one job everything runs on
// the calling thread.
void RunParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work);

// The threads when -j is not given: QUILLON_THREADS, else the usable cores.
unsigned DefaultJobCount();

// The most pictures processed at once: twice the usable cores (or QUILLON_THREADS
// when larger). Each holds its pictures in memory and the work is the processor's,
// so more only costs memory.
unsigned MaxJobCount();

}  // namespace quillon
