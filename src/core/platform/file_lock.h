// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quillon {

// An exclusive advisory lock (flock) on a lock file, held for the object's
// life. Every process that changes the file the lock stands for takes it
// first, so their read-change-write steps never interleave. The lock file is
// made when missing and never removed (removing it would let two processes
// lock two different files of the same name).
class FileLock {
 public:
  // Waits up to `timeout` for the lock on `lockPath`. Nothing, with `reason`
  // set, when the lock file cannot be opened or the lock was not had in time.
  static std::optional<FileLock> Acquire(const std::string& lockPath,
                                         std::chrono::milliseconds timeout, std::string& reason);

  FileLock(FileLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace quillon
