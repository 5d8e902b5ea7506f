// SPDX-License-Identifier: MIT
#include "platform/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "codecs/codec_state.h"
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

// A thread without a pool (the history's writer) may wait before each band; with one,
// its bands run at once on many threads and nothing is asked.
TEST(ThreadPool, WorkOnOneThreadAsksBeforeEachBandWithAPoolNothingIs) {
  for (unsigned threads : {0u, 1u, 4u}) {
    SCOPED_TRACE(threads);
    std::optional<ThreadPool> pool;
    if (threads > 0) pool.emplace(threads);
    ScopedThreadPool use(pool ? &*pool : nullptr);
    std::vector<std::string> steps;
    std::mutex mutex;
    GetCodecThreadState().beforeBand = [&] { steps.push_back("ask"); };
    ForEachRowBand(3 * RowsPerBand(100) - 1, 100, [&](int first, int) {
      std::lock_guard lock(mutex);
      steps.push_back(std::to_string(first / RowsPerBand(100)));
    });
    GetCodecThreadState().beforeBand = nullptr;
    std::vector<std::string> expected = {"ask", "0", "ask", "1", "ask", "2"};
    if (threads > 1) {
      std::sort(steps.begin(), steps.end());
      expected = {"0", "1", "2"};
    }
    EXPECT_EQ(steps, expected);
  }
}

struct Failure : std::runtime_error {
  explicit Failure(size_t index) : std::runtime_error("item failed"), index(index) {}
  size_t index;
};

// The failure thrown is that of the lowest failing index, and every item below it ran,
// on one thread as on many.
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
      // Every item up to the failure ran once; of those after it, at most the ones
      // already handed out, once.
      for (size_t i = 0; i < runs.size(); ++i) {
        if (i <= c.thrown)
          EXPECT_EQ(runs[i], 1) << i;
        else
          EXPECT_LE(runs[i], threads == 1 ? 0 : 1) << i;
      }
    }
  }
}

// Once an item has failed the others stop being handed out: of many slow items after
// a failing first one, the workers run only those they took meanwhile. Each takes a
// millisecond, so a thread held up as it throws (on a busy machine) still leaves most
// of them unstarted.
TEST(ThreadPool, HandsOutNoMoreWorkOnceAnItemHasFailed) {
  for (unsigned threads : {4u, 16u}) {
    ThreadPool pool(threads);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.ForEach(2000,
                              [&](size_t i) {
                                if (i == 0) throw std::runtime_error("item failed");
                                ++ran;
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              }),
                 std::runtime_error);
    EXPECT_LT(ran.load(), 1000) << threads << " threads";
  }
}

}  // namespace
}  // namespace quillon
