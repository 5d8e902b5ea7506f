// SPDX-License-Identifier: MIT
#include "history/history_writer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "codecs/codec_state.h"

namespace quillon {

HistoryWriter::HistoryWriter(std::string folder, std::function<void(const std::string&)> failed)
    : m_history(std::move(folder)), m_failed(std::move(failed)), m_thread([this] { Run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

uint64_t HistoryWriter::Add(RgbBuffer picture, HistoryRecord record, const HistoryLimits& limits) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(m_mutex);
    ticket = m_nextTicket++;
    m_jobs.push_back(Job{ticket, true, std::move(picture), std::move(record), limits});
  }
  m_wake.notify_one();
  return ticket;
}

uint64_t HistoryWriter::Follow(uint64_t id) {
  std::lock_guard lock(m_mutex);
  const uint64_t ticket = m_nextTicket++;
  m_entries[ticket] = id;
  return ticket;
}

void HistoryWriter::Replace(uint64_t ticket, RgbBuffer picture) {
  {
    std::lock_guard lock(m_mutex);
    auto pending = std::find_if(m_jobs.begin(), m_jobs.end(),
                                [ticket](const Job& j) { return j.ticket == ticket; });
    // A capture not yet written is written with its newest picture; a queued
    // rewrite is superseded.
    if (pending != m_jobs.end())
      pending->picture = std::move(picture);
    else
      m_jobs.push_back(Job{ticket, false, std::move(picture), {}, {}});
  }
  m_wake.notify_one();
}

void HistoryWriter::HoldBack(bool held) {
  {
    std::lock_guard lock(m_mutex);
    m_held = held;
  }
  m_wake.notify_all();
}

void HistoryWriter::Flush() {
  std::unique_lock lock(m_mutex);
  ++m_flushing;
  m_wake.notify_all();
  m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
  --m_flushing;
}

std::optional<uint64_t> HistoryWriter::EntryOf(uint64_t ticket) {
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(ticket);
  if (it == m_entries.end()) return std::nullopt;
  return it->second;
}

void HistoryWriter::Run() {
  // Below the program's other threads: the next capture's overlay and pipeline
  // never wait for a PNG encoder. (Linux gives each thread its own nice value.)
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
  // Nice does little against a capture's threads wanting every core and the
  // memory bus at once: held back, the encoder waits between its bands.
  GetCodecThreadState().beforeBand = [this] {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return MayWrite(); });
  };
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || (!m_jobs.empty() && MayWrite()); });
    if (m_jobs.empty()) return;  // stopping, and everything is written
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_busy = true;
    uint64_t entry = 0;  // history numbers start at 1
    if (!job.add) {
      auto it = m_entries.find(job.ticket);
      if (it != m_entries.end()) entry = it->second;
    }
    lock.unlock();
    std::string error;
    if (job.add) {
      entry = m_history.Add(job.picture, std::move(job.record), job.limits, error).value_or(0);
    } else if (entry != 0) {
      m_history.Replace(entry, job.picture, error);
    }
    job.picture = {};  // the copy goes before the lock is taken again
    if (!error.empty() && m_failed) m_failed(error);
    lock.lock();
    if (job.add && entry != 0) m_entries[job.ticket] = entry;
    m_busy = false;
    if (m_jobs.empty()) m_idle.notify_all();
  }
}

}  // namespace quillon
