// SPDX-License-Identifier: MIT
#include "platform/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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

struct Failure : std::runtime_error {
  explicit Failure(size_t index) : std::runtime_error("item failed"), index(index) {}
  size_t index;
};

// After a failure no item starts, and the failure thrown is the lowest failing
// index, on one thread as on many.
TEST(ThreadPool, StopsAfterTheFirstFailureWithTheSameOutcomeOnAnyNumberOfThreads) {
  struct Case {
    std::vector<size_t> failing;
    size_t thrown;
  };
  const Case cases[] = {{{0}, 0}, {{3}, 3}, {{7, 3}, 3}, {{99}, 99}, {{40, 41, 42, 43}, 40}};
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 4u, 16u}) {
      ThreadPool pool(threads);
      std::vector<std::atomic<int>> runs(100);
      size_t thrown = SIZE_MAX;
      try {
        pool.ForEach(runs.size(), [&](size_t i) {
          ++runs[i];
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          if (std::find(c.failing.begin(), c.failing.end(), i) != c.failing.end()) throw Failure(i);
        });
      } catch (const Failure& f) {
        thrown = f.index;
      }
      EXPECT_EQ(thrown, c.thrown) << threads << " threads";
      // Every item below the failure ran; of those after it, at most the ones
      // already started on other threads.
      for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], i <= c.thrown ? 1 : runs[i] != 0);
      const auto ran = std::count(runs.begin(), runs.end(), 1);
      EXPECT_LE(static_cast<size_t>(ran), c.thrown + threads) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace quillon
