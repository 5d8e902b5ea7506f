// SPDX-License-Identifier: MIT
#include "text/reading_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "codecs/parallel_bands.h"
#include "platform/thread_pool.h"

namespace quillon {
namespace {

// What the workers did: each reading in the order it was handed out, and the
// engines (worker, language) they made.
struct Log {
  std::mutex mutex;
  std::vector<ReadingSchedule::Task> readings;
  std::vector<std::vector<bool>> engines;  // per worker, per language
  size_t EnginesOf(size_t language) const {
    size_t n = 0;
    for (const std::vector<bool>& worker : engines) n += worker[language] ? 1 : 0;
    return n;
  }
};

// Runs `workers` workers on a pool of `threads` the way the text reader does:
// an engine started ahead, another made when a strip needs it. `again` says
// which readings ask for the next language; `fail` which one throws.
void RunWorkers(ReadingSchedule& schedule, size_t workers, unsigned threads, size_t languages,
                const std::function<bool(const ReadingSchedule::Task&)>& again, Log& log,
                const std::function<bool(const ReadingSchedule::Task&)>& fail = nullptr) {
  log.engines.assign(workers, std::vector<bool>(languages, false));
  ThreadPool pool(threads);
  ScopedThreadPool use(&pool);
  ForEachBand(workers, [&](size_t worker) {
    try {
      if (const std::optional<size_t> language = schedule.Start(worker)) {
        std::lock_guard lock(log.mutex);
        log.engines[worker][*language] = true;
      }
      while (const std::optional<ReadingSchedule::Task> task = schedule.Next(worker)) {
        {
          std::lock_guard lock(log.mutex);
          log.engines[worker][task->language] = true;
          log.readings.push_back(*task);
        }
        if (fail && fail(*task)) throw std::runtime_error("the engine failed");
        schedule.Done(*task, again(*task));
      }
    } catch (...) {
      schedule.Abandon();
      throw;
    }
  });
}

bool EveryThird(const ReadingSchedule::Task& t) { return t.strip % 3 == 0; }
bool Never(const ReadingSchedule::Task&) { return false; }
bool Always(const ReadingSchedule::Task&) { return true; }

TEST(ReadingScheduleTest, ReadsEveryStripOnceInEachLanguageAsked) {
  struct Case {
    size_t strips, languages, workers;
    unsigned threads;
    bool (*again)(const ReadingSchedule::Task&);
  };
  const Case cases[] = {
      {0, 2, 1, 4, Always},       {1, 2, 1, 1, Always},       {43, 2, 14, 15, EveryThird},
      {43, 2, 14, 2, EveryThird}, {43, 2, 7, 3, Always},      {43, 2, 7, 8, Never},
      {40, 3, 9, 4, EveryThird},  {200, 2, 15, 15, Always},   {5, 2, 15, 15, EveryThird},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strips << " strips, " << c.languages << " languages, "
                                    << c.workers << " workers on " << c.threads << " threads");
    ReadingSchedule schedule(c.strips, c.languages, c.workers);
    Log log;
    RunWorkers(schedule, c.workers, c.threads, c.languages, c.again, log);
    std::vector<std::vector<int>> reads(c.languages, std::vector<int>(c.strips, 0));
    for (const ReadingSchedule::Task& t : log.readings) {
      ASSERT_LT(t.language, c.languages);
      ASSERT_LT(t.strip, c.strips);
      ++reads[t.language][t.strip];
    }
    for (size_t strip = 0; strip < c.strips; ++strip) {
      bool asked = true;
      for (size_t language = 0; language < c.languages; ++language) {
        EXPECT_EQ(reads[language][strip], asked ? 1 : 0) << "strip " << strip << ", language " << language;
        asked = asked && c.again({strip, language});
      }
    }
    for (size_t language = 0; language < c.languages; ++language)
      EXPECT_LE(log.EnginesOf(language), c.workers);
  }
}

// On one thread the workers run one after another: the first reads
// everything in order, language by language, and the later ones find nothing
// left and make no engine.
TEST(ReadingScheduleTest, OneThreadMakesOneEngineOfEachLanguageAndKeepsTheOrder) {
  for (size_t workers : {size_t{1}, size_t{2}, size_t{5}}) {
    SCOPED_TRACE(testing::Message() << workers << " workers");
    ReadingSchedule schedule(7, 2, workers);
    Log log;
    RunWorkers(schedule, workers, 1, 2, EveryThird, log);
    std::vector<std::pair<size_t, size_t>> seen;
    for (const ReadingSchedule::Task& t : log.readings) seen.emplace_back(t.language, t.strip);
    const std::vector<std::pair<size_t, size_t>> expected = {
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 0}, {1, 3}, {1, 6}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log.EnginesOf(0), 1u);
    EXPECT_EQ(log.EnginesOf(1), 1u);
  }
}

// Many workers share the languages out: a second language's engines are
// started ahead by workers of their own, so the first language is never
// read by all of them.
TEST(ReadingScheduleTest, WorkersStartTheLanguagesAheadInShares) {
  ReadingSchedule schedule(43, 2, 8);
  std::vector<size_t> started;
  for (size_t worker = 0; worker < 8; ++worker) started.push_back(*schedule.Start(worker));
  EXPECT_EQ(started, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1, 1}));
  ReadingSchedule three(43, 3, 3);
  EXPECT_EQ(three.Start(0), std::optional<size_t>(0));
  EXPECT_EQ(three.Start(1), std::optional<size_t>(1));
  EXPECT_EQ(three.Start(2), std::optional<size_t>(2));
  EXPECT_EQ(three.Start(3), std::nullopt);  // no such worker
}

// A worker that fails leaves the others waiting for nothing: they stop, and
// the failure reaches the caller.
TEST(ReadingScheduleTest, AFailedWorkerStopsTheOthers) {
  for (unsigned threads : {1u, 4u, 15u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    ReadingSchedule schedule(43, 2, 14);
    Log log;
    EXPECT_THROW(RunWorkers(schedule, 14, threads, 2, Always, log,
                     [](const ReadingSchedule::Task& t) { return t.strip == 5; }),
                 std::runtime_error);
    EXPECT_EQ(schedule.Next(0), std::nullopt);
  }
}

}  // namespace
}  // namespace quillon
