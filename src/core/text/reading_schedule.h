// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace quillon {

// Hands the strips of a picture to the workers that read them. Each strip is
// read in the first language, then in the next one when its reading asks for
// that (the engine was unsure). Starting an engine costs as much as reading
// several lines, so each worker starts one language's engine ahead, before
// any strip of that language is waiting, and keeps to the languages it holds;
// it takes up another language only when no live worker holds it.
//
// How to call, on each of `workers` threads (or one after another on one):
//   if (auto language = schedule.Start(w)) ...make that engine...
//   while (auto task = schedule.Next(w)) { ...read it...; schedule.Done(*task, again); }
// A worker that throws between Next and Done calls Abandon, so the others stop
// waiting for what it was reading.
class ReadingSchedule {
 public:
  struct Task {
    size_t strip = 0;     // 0 .. strips - 1, handed out in that order
    size_t language = 0;  // 0 .. languages - 1
  };

  ReadingSchedule(size_t strips, size_t languages, size_t workers);

  // The language whose engine `worker` makes before it asks for a strip: the
  // workers are shared out among the languages, the first language getting
  // the larger share. None when no strip is left to read.
  std::optional<size_t> Start(size_t worker);

  // The next strip for `worker` to read, waiting while strips are being read
  // that may yet be handed on to one of its languages. None once the worker
  // is done (every strip read, or another worker abandoned).
  std::optional<Task> Next(size_t worker);

  // `task` has been read; `again` asks for it to be read in the next language.
  void Done(const Task& task, bool again);

  // A worker failed: every worker's Next returns none from now on.
  void Abandon();

 private:
  bool Pending(size_t language) const { return m_taken[language] < m_queues[language].size(); }
  std::optional<Task> Take(size_t language);
  void Leave(size_t worker);

  size_t m_languages;
  size_t m_workers;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::vector<size_t>> m_queues;  // per language, the strips to read in order
  std::vector<size_t> m_taken;                // per language, how many were handed out
  std::vector<size_t> m_holders;              // per language, the live workers holding it
  std::vector<std::vector<bool>> m_held;      // per worker, the languages it holds
  size_t m_reading = 0;                       // handed out and not yet done
  bool m_abandoned = false;
};

}  // namespace quillon
