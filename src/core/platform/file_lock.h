// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quillon {

// An exclusive advisory lock (flock), held for the object's life. Every process
// that changes a file takes the file's lock first, so their
// read-change-write steps never interleave.
class FileLock {
 public:
  // Waits up to `timeout` for the lock of the file at `path`, which needs no
  // file of its own: the file itself is locked while it exists, its folder
  // while it does not. A file replaced (renamed over) while this waited is
  // locked again under its new contents, so every process ends up holding
  // the lock of what the name has now. Nothing, with `reason` set, when
  // neither can be opened or the lock was not had in time.
  static std::optional<FileLock> Acquire(const std::string& path,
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
