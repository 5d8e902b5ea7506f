// SPDX-License-Identifier: MIT
#include "platform/thread_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <optional>
#include <string_view>

namespace quillon {
namespace {

// Checks how the number of threads is found, from the pieces up: cgroup CPU quotas, the text of a
// count, then the live process with its affinity mask and environment. A quota is divided by its
// period and rounded up, so 150000 over 100000 gives 2, while an unlimited or malformed one gives
// no value.
TEST(ThreadCount, ReadsCgroupQuotasAsWholeCpusRoundedUp) {
  struct Case {
    std::string_view cpuMax;
    std::optional<unsigned> cpus;
  };
  const Case cases[] = {
      {"max 100000", std::nullopt}, {"100000 100000", 1u}, {"150000 100000", 2u},
      {"50000 100000", 1u},         {"1600000 100000", 16u}, {"", std::nullopt},
      {"100000", std::nullopt},     {"x 100000", std::nullopt}, {"100000 0", std::nullopt},
      {"-1 100000", std::nullopt},  {"1 1", 1u},
  };
  for (const Case& c : cases) EXPECT_EQ(CpusOfCpuMax(c.cpuMax), c.cpus) << c.cpuMax;
  // cgroup v1 says "no limit" with a quota of -1.
  EXPECT_EQ(CpusOfQuota(-1, 100000), std::nullopt);
  EXPECT_EQ(CpusOfQuota(250000, 100000), 3u);
  // The quotient, 2 to the power of 60, is capped at kMaxThreads instead of being cut down to fit
  // an unsigned.
  EXPECT_EQ(CpusOfQuota(1LL << 60, 1), kMaxThreads);
}

TEST(ThreadCount, AcceptsOnlyPlainCountsInRange) {
  struct Case {
    std::string_view text;
    std::optional<unsigned> count;
  };
  const Case cases[] = {{"1", 1u},           {"16", 16u},          {"1024", 1024u},
                        {"0", std::nullopt}, {"1025", std::nullopt}, {"", std::nullopt},
                        {"-2", std::nullopt}, {"+2", std::nullopt}, {" 2", std::nullopt},
                        {"2x", std::nullopt}, {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseThreadCount(c.text), c.count) << c.text;
}

// The count follows the affinity mask, and the variable overrides it.
TEST(ThreadCount, FollowsTheAffinityMaskAndTheVariable) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first CPU already allowed, since a mask with none the thread may use would be
  // refused.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  unsetenv(kThreadsVariable);
  EXPECT_EQ(UsableCpuCount(), 1u);
  EXPECT_EQ(ThreadCount(), 1u);
  setenv(kThreadsVariable, "6", 1);
  EXPECT_EQ(ThreadCount(), 6u);
  // Text that is no count is ignored, and the one CPU of the mask decides again.
  setenv(kThreadsVariable, "many", 1);
  EXPECT_EQ(ThreadCount(), 1u);
  unsetenv(kThreadsVariable);
  // The mask belongs to the thread that runs the tests, so it is put back for those that follow.
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_LE(UsableCpuCount(), static_cast<unsigned>(CPU_COUNT(&saved)));
}

}  // namespace
}  // namespace quillon
