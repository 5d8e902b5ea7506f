// SPDX-License-Identifier: MIT
#include "text/reading_schedule.h"

#include <algorithm>
#include <numeric>

namespace quillon {

ReadingSchedule::ReadingSchedule(size_t strips, size_t languages, size_t workers)
    : m_languages(std::max<size_t>(languages, 1)),
      m_workers(std::max<size_t>(workers, 1)),
      m_queues(m_languages),
      m_taken(m_languages, 0),
      m_holders(m_languages, 0),
      m_held(m_workers, std::vector<bool>(m_languages, false)) {
  m_queues[0].resize(strips);
  std::iota(m_queues[0].begin(), m_queues[0].end(), size_t{0});
}

std::optional<size_t> ReadingSchedule::Start(size_t worker) {
  std::lock_guard lock(m_mutex);
  if (worker >= m_workers || m_abandoned) return std::nullopt;
  const size_t language = worker * m_languages / m_workers;
  // A later language's strips come only from readings still to be done.
  bool work = Pending(language);
  for (size_t earlier = 0; earlier < language && !work; ++earlier) work = Pending(earlier);
  if (!work && language > 0) work = m_reading > 0;
  if (!work) return std::nullopt;
  m_held[worker][language] = true;
  ++m_holders[language];
  return language;
}

std::optional<ReadingSchedule::Task> ReadingSchedule::Take(size_t language) {
  ++m_reading;
  return Task{m_queues[language][m_taken[language]++], language};
}

void ReadingSchedule::Leave(size_t worker) {
  for (size_t language = 0; language < m_languages; ++language)
    if (m_held[worker][language]) {
      m_held[worker][language] = false;
      --m_holders[language];
    }
  // Strips of a language nobody holds any more may now go to a waiting worker.
  m_changed.notify_all();
}

std::optional<ReadingSchedule::Task> ReadingSchedule::Next(size_t worker) {
  std::unique_lock lock(m_mutex);
  if (worker >= m_workers) return std::nullopt;
  std::vector<bool>& held = m_held[worker];
  for (;;) {
    if (m_abandoned) break;
    for (size_t language = 0; language < m_languages; ++language)
      if (held[language] && Pending(language)) return Take(language);
    for (size_t language = 0; language < m_languages; ++language)
      if (!held[language] && Pending(language) && m_holders[language] == 0) {
        held[language] = true;
        ++m_holders[language];
        return Take(language);
      }
    // Waiting is safe: whatever is pending has a live holder that is not
    // waiting (it would have taken it), and what is being read ends.
    bool pending = false;
    for (size_t language = 0; language < m_languages && !pending; ++language)
      pending = Pending(language);
    if (!pending && m_reading == 0) break;
    m_changed.wait(lock);
  }
  Leave(worker);
  return std::nullopt;
}

void ReadingSchedule::Done(const Task& task, bool again) {
  std::lock_guard lock(m_mutex);
  if (m_reading > 0) --m_reading;
  if (again && task.language + 1 < m_languages) m_queues[task.language + 1].push_back(task.strip);
  m_changed.notify_all();
}

void ReadingSchedule::Abandon() {
  std::lock_guard lock(m_mutex);
  m_abandoned = true;
  m_changed.notify_all();
}

}  // namespace quillon
