// SPDX-License-Identifier: MIT
#include "platform/thread_pool.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace quillon {

// Items are handed out under the batch's lock, in order of index: every item below
// one handed out was handed out before it and runs to its end, so the lowest failing
// index is the one a single thread would meet first.
struct ThreadPool::Batch {
  size_t count = 0;
  const std::function<void(size_t)>* work = nullptr;
  std::mutex mutex;
  std::condition_variable finished;
  size_t next = 0;  // items handed out
  size_t done = 0;  // of those, ended
  bool failed = false;
  size_t errorIndex = 0;
  std::exception_ptr error;

  bool HandingOut() const { return !failed && next < count; }
  bool Ended() const { return done == next && !HandingOut(); }
};

ThreadPool::ThreadPool(unsigned threads) : m_threads(std::max(threads, 1u)) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_workers.clear();  // joins
}

void ThreadPool::Drain(Batch& batch) {
  std::unique_lock lock(batch.mutex);
  if (!batch.HandingOut()) return;
  while (batch.HandingOut()) {
    const size_t i = batch.next++;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*batch.work)(i);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      batch.failed = true;
      if (!batch.error || i < batch.errorIndex) {
        batch.error = error;
        batch.errorIndex = i;
      }
    }
    ++batch.done;
  }
  if (batch.Ended()) batch.finished.notify_all();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Batch> batch;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_tickets.empty(); });
      if (m_tickets.empty()) return;
      batch = std::move(m_tickets.front());
      m_tickets.pop_front();
    }
    Drain(*batch);
  }
}

void ThreadPool::ForEach(size_t count, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  if (count == 1 || m_threads == 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::call_once(m_started, [this] {
    // A thread the system will not start (under a memory or process limit) is one
    // fewer helper; the caller always works itself.
    try {
      for (unsigned i = 1; i < m_threads; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
    }
  });
  if (m_workers.empty()) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  auto batch = std::make_shared<Batch>();
  batch->count = count;
  batch->work = &work;
  const size_t helpers = std::min(count - 1, m_workers.size());
  {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < helpers; ++i) m_tickets.push_back(batch);
  }
  if (helpers == 1)
    m_wake.notify_one();
  else
    m_wake.notify_all();
  Drain(*batch);
  std::unique_lock lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->Ended(); });
  if (batch->error) std::rethrow_exception(batch->error);
}

}  // namespace quillon
