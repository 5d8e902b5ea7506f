// SPDX-License-Identifier: MIT
#include "platform/thread_count.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace quillon {
namespace {

// Works out how many threads to use: a valid environment setting wins outright, otherwise the CPU
// count of the affinity mask, capped by the cgroup quota. Quota files are read as text, and one
// that is missing or malformed yields no value instead of an error, so the search moves on to the
// next source. Nothing is cached: each call reads its sources again.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The number must reach the last character: "max", "" and "100 " give nothing, while "-1", cgroup
// v1's mark for no quota, parses.
std::optional<long long> ParseInteger(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// No value means no limit, so it loses to any number.
std::optional<unsigned> Smaller(std::optional<unsigned> a, std::optional<unsigned> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The folder of `controller`'s hierarchy this process belongs to, from
// /proc/self/cgroup ("0::/path" for v2, "4:cpu,cpuacct:/path" for v1).
std::optional<std::string> CgroupPath(std::string_view controller) {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    // Only the first two colons separate fields; later ones belong to the path.
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    std::stringstream controllers(line.substr(first + 1, second - first - 1));
    bool match = false;
    for (std::string name; std::getline(controllers, name, ',');) match |= name == controller;
    // An empty controller list produces no names in the loop above, so the v2 entry is recognised
    // by its two adjacent colons.
    if (match || (controller.empty() && second == first + 1)) return line.substr(second + 1);
  }
  return std::nullopt;
}

// The tightest quota of `folder` and every folder above it up to `root`: each level's
// limit holds for everything below it.
template <typename LimitOf>
std::optional<unsigned> TightestOnPath(const std::string& root, std::string path, LimitOf limitOf) {
  std::optional<unsigned> tightest;
  for (;;) {
    // For "/a/b" this tries root/a/b, root/a and then root itself, where the emptied path ends the
    // loop.
    tightest = Smaller(tightest, limitOf(root + path));
    const size_t slash = path.find_last_of('/');
    if (path.empty() || path == "/" || slash == std::string::npos) break;
    path.resize(slash);
  }
  return tightest;
}

std::optional<unsigned> CgroupCpuLimit() {
  if (std::optional<std::string> path = CgroupPath("")) {
    const std::optional<unsigned> limit =
        TightestOnPath("/sys/fs/cgroup", *path, [](const std::string& folder) {
          return CpusOfCpuMax(FirstLine(folder + "/cpu.max"));
        });
    // A v2 path without any quota still falls through to v1, since both hierarchies can be mounted
    // together.
    if (limit) return limit;
  }
  const std::optional<std::string> path = CgroupPath("cpu");
  if (!path) return std::nullopt;
  std::optional<unsigned> tightest;
  // The v1 controller may be mounted under either name; a folder that does not exist adds no
  // limit.
  for (const char* root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
    tightest = Smaller(tightest, TightestOnPath(root, *path, [](const std::string& folder) {
                         const std::optional<long long> quota =
                             ParseInteger(FirstLine(folder + "/cpu.cfs_quota_us"));
                         const std::optional<long long> period =
                             ParseInteger(FirstLine(folder + "/cpu.cfs_period_us"));
                         if (!quota || !period) return std::optional<unsigned>();
                         return CpusOfQuota(*quota, *period);
                       }));
  }
  return tightest;
}

unsigned AffinityCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than cpu_set_t; the fallback may report 0,
  // hence the minimum of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace

std::optional<unsigned> CpusOfQuota(long long quota, long long period) {
  if (quota < 0 || period <= 0) return std::nullopt;
  // 150000 per 100000 gives 1 + 1 = 2; a quota of 0 is raised to 1.
  const long long cpus = std::max<long long>(1, quota / period + (quota % period != 0));
  // Capping before the cast keeps a huge quota from being truncated.
  return static_cast<unsigned>(std::min<long long>(cpus, kMaxThreads));
}

std::optional<unsigned> CpusOfCpuMax(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::optional<long long> quota = ParseInteger(line.substr(0, blank));
  const std::optional<long long> period = ParseInteger(line.substr(blank + 1));
  if (!quota || !period) return std::nullopt;  // "max": no limit
  return CpusOfQuota(*quota, *period);
}

std::optional<unsigned> ParseThreadCount(std::string_view text) {
  // Four digits are enough for kMaxThreads, and the digit check rejects the minus sign
  // ParseInteger would accept.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const std::optional<long long> count = ParseInteger(text);
  if (!count || *count < 1 || *count > kMaxThreads) return std::nullopt;
  return static_cast<unsigned>(*count);
}

unsigned UsableCpuCount() {
  const unsigned affinity = AffinityCount();
  const std::optional<unsigned> quota = CgroupCpuLimit();
  return quota ? std::max(1u, std::min(affinity, *quota)) : affinity;
}

unsigned ThreadCount() {
  // An unusable setting is ignored silently and the CPU count applies.
  if (const char* set = std::getenv(kThreadsVariable))
    if (std::optional<unsigned> count = ParseThreadCount(set)) return *count;
  return UsableCpuCount();
}

}  // namespace quillon
