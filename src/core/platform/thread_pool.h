// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

// A fixed set of threads that help whoever calls ForEach. The calling thread
// always works on its own items too, so a ForEach inside an item of another
// ForEach never waits for a thread that is not coming, and `threads` is the
// most threads that ever run at once, however deeply the calls nest.
class ThreadPool {
 public:
  // `threads` counts the caller: threads - 1 workers (none for 0 or 1), started by the
  // first ForEach that has work for them, so a pool nobody uses costs nothing.
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The threads that may work at once, the caller included.
  unsigned size() const { return m_threads; }

  // Runs work(0) … work(count - 1), each at most once, on the calling thread and
  // on idle workers, in order of index as they are handed out, and returns when
  // every started item has ended. After an item throws no further item starts,
  // and the exception of the lowest index that threw is thrown again here: the
  // one a single thread running the items in order would throw, whatever the
  // number of threads.
  void ForEach(size_t count, const std::function<void(size_t)>& work);

 private:
  struct Batch;
  void WorkerLoop();
  static void Drain(Batch& batch);

  unsigned m_threads;
  std::once_flag m_started;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::shared_ptr<Batch>> m_tickets;  // one per helper asked for
  bool m_stopping = false;
  std::vector<std::jthread> m_workers;
};

}  // namespace quillon
