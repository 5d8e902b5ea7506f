// SPDX-License-Identifier: MIT
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/path_parts.h"

namespace quillon {

namespace {

// Polled rather than blocked on, so the wait ends on time without signals.
constexpr std::chrono::milliseconds kFirstPause{2};
constexpr std::chrono::milliseconds kLongestPause{50};

}  // namespace

std::optional<FileLock> FileLock::Acquire(const std::string& path,
                                          std::chrono::milliseconds timeout, std::string& reason) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto failed = [&](const std::string& what) {
    reason = what + ": " + std::strerror(errno);
    return std::nullopt;
  };
  for (;;) {
    // Opened to read only, so a file the user may write in a folder the user
    // may not is locked as well; never waiting for a pipe's writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool onFile = fd >= 0;
    if (!onFile) {
      if (errno != ENOENT) return failed(path);
      const std::string folder = FolderOf(path);
      fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) return failed(folder);
    }
    FileLock lock(fd);
    std::chrono::milliseconds pause = kFirstPause;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return failed(path);
      if (std::chrono::steady_clock::now() >= deadline) {
        reason = path + ": held by another program for more than " +
                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
                 " s";
        return std::nullopt;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, kLongestPause);
    }
    // Still what the name has? Another process may have made the file, or
    // replaced it, while this one waited.
    struct stat now {};
    const bool named = ::stat(path.c_str(), &now) == 0;
    struct stat held {};
    if (onFile ? named && ::fstat(fd, &held) == 0 && held.st_dev == now.st_dev &&
                     held.st_ino == now.st_ino
               : !named && errno == ENOENT)
      return lock;
  }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

}  // namespace quillon
