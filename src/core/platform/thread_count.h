// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace quillon {

// The environment variable that sets the number of threads for every subcommand and
// the window; `-j` of a subcommand takes precedence over it.
inline constexpr const char* kThreadsVariable = "QUILLON_THREADS";

// The most threads the program starts, whatever it is asked for.
inline constexpr unsigned kMaxThreads = 1024;

// The CPUs this process may really use: those of its affinity mask, no more than its
// cgroup's CPU quota allows (cgroup v2 cpu.max, else v1 cpu.cfs_quota_us), at least 1.
unsigned UsableCpuCount();

// The threads the program works with: QUILLON_THREADS when it holds a count from 1 to
// kMaxThreads, otherwise UsableCpuCount().
unsigned ThreadCount();

// The whole CPUs a quota of `quota` microseconds per `period` allows, rounded up;
// nothing for no limit (a negative quota or a period of 0).
std::optional<unsigned> CpusOfQuota(long long quota, long long period);

// A cgroup v2 cpu.max line ("150000 100000", "max 100000") as CpusOfQuota reads it.
std::optional<unsigned> CpusOfCpuMax(std::string_view line);

// A count of threads as QUILLON_THREADS gives it: digits only, 1 to kMaxThreads.
std::optional<unsigned> ParseThreadCount(std::string_view text);

}  // namespace quillon
