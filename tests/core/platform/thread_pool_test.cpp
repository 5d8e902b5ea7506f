// SPDX-License-Identifier: MIT
#include "platform/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "codecs/parallel_bands.h"

namespace quillon {
namespace {

TEST(ThreadPool, RunsEveryItemOnceAndNestedCallsNeverExceedItsThreads) {
  for (unsigned threads : {1u, 2u, 5u}) {
    ThreadPool pool(threads);
    ScopedThreadPool use(&pool);
    std::vector<std::atomic<int>> runs(12 * 37);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    // Pictures, each cut into bands, as `process -j` runs them.
    ForEachBand(12, [&](size_t picture) {
      ForEachBand(37, [&](size_t band) {
        const int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        ++runs[picture * 37 + band];
        --running;
      });
    });
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const auto& n) { return n == 1; }));
    EXPECT_LE(most.load(), static_cast<int>(threads));
    if (threads > 1) {
      EXPECT_GT(most.load(), 1) << "the workers never helped";
    }
  }
}

TEST(ThreadPool, ThrowsTheFirstFailureAfterEveryItemHasEnded) {
  ThreadPool pool(4);
  std::atomic<int> ended{0};
  EXPECT_THROW(pool.ForEach(64,
                            [&](size_t i) {
                              std::this_thread::sleep_for(std::chrono::microseconds(100));
                              ++ended;
                              if (i % 16 == 3) throw std::runtime_error("item failed");
                            }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 64);
}

}  // namespace
}  // namespace quillon
