// SPDX-License-Identifier: MIT
#include "platform/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

namespace quillon {

struct ThreadPool::Batch {
  size_t count = 0;
  const std::function<void(size_t)>* work = nullptr;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  std::exception_ptr error;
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
  size_t ran = 0;
  std::exception_ptr error;
  for (size_t i = batch.next++; i < batch.count; i = batch.next++) {
    try {
      (*batch.work)(i);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    ++ran;
  }
  if (ran == 0) return;
  std::lock_guard lock(batch.mutex);
  if (error && !batch.error) batch.error = error;
  batch.done += ran;
  if (batch.done == batch.count) batch.finished.notify_all();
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
  batch->finished.wait(lock, [&] { return batch->done == batch->count; });
  if (batch->error) std::rethrow_exception(batch->error);
}

unsigned CoreCount() { return std::max(std::thread::hardware_concurrency(), 1u); }

}  // namespace quillon
