// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "codecs/pixel_buffer.h"
#include "history/capture_history.h"

namespace quillon {

// Writes the capture history on a thread of its own, so a capture, its
// overlay and its clipboard never wait for a PNG encoder or the disk. Jobs run
// in the order given; a rewrite of a capture whose earlier rewrite has not run
// yet takes that one's place (only the newest mark-up is written). While it is
// held back (a capture is running), it starts nothing and stops a picture it is
// encoding at the next band, so it never competes with a capture for the machine.
class HistoryWriter {
 public:
  // `failed` is called on the writer's thread with the reason of each failed
  // write; may be empty.
  explicit HistoryWriter(std::string folder, std::function<void(const std::string&)> failed = {});
  // Writes what is queued, then ends the thread.
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // Queues a finished capture; the ticket names it for Replace and EntryOf.
  uint64_t Add(RgbBuffer picture, HistoryRecord record, const HistoryLimits& limits);
  // A ticket for an entry already in the history (opened from it), so its
  // mark-up rewrites it.
  uint64_t Follow(uint64_t id);
  // Queues a new picture for the capture of `ticket`.
  void Replace(uint64_t ticket, RgbBuffer picture);
  // Holds the writing back, or lets it go on.
  void HoldBack(bool held);
  // Returns once every job queued so far has run (held back or not).
  void Flush();
  // The history number of a written capture (nothing while queued or failed).
  std::optional<uint64_t> EntryOf(uint64_t ticket);

  const std::string& folder() const { return m_history.folder(); }

 private:
  struct Job {
    uint64_t ticket = 0;
    bool add = false;
    RgbBuffer picture;
    HistoryRecord record;
    HistoryLimits limits;
  };
  void Run();
  // Whether the writer may go on; m_mutex is held.
  bool MayWrite() const { return !m_held || m_stopping || m_flushing > 0; }

  CaptureHistory m_history;
  std::function<void(const std::string&)> m_failed;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Job> m_jobs;
  bool m_busy = false;
  bool m_stopping = false;
  bool m_held = false;
  int m_flushing = 0;  // callers waiting in Flush
  uint64_t m_nextTicket = 1;
  std::map<uint64_t, uint64_t> m_entries;  // ticket -> history number
  std::thread m_thread;                    // last: it uses everything above
};

}  // namespace quillon
