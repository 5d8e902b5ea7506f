// SPDX-License-Identifier: MIT
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quillon {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Creates a new, empty file next to `target` (the usual permissions of a new
// file, as the umask makes them); returns its name or "".
std::string CreateTemporaryBeside(const std::string& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + ".part" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
  ~TemporaryFile() {
    if (!m_kept) std::remove(m_path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return m_path; }
  void Keep() { m_kept = true; }

 private:
  std::string m_path;
  bool m_kept = false;
};

// Flushes the file's contents to disk, so the rename never makes an empty file
// visible after a crash.
std::optional<std::string> SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SystemReason(errno);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) return SystemReason(error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceFileWith(const std::string& path,
                                           const std::function<bool(const std::string&)>& write) {
  std::error_code ec;
  std::string target = path;
  if (std::filesystem::is_symlink(path, ec)) {
    target = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) return ec.message();
  }
  // A file the user may not write stays protected: it is written in place, which
  // fails as writing it would. So is a file beside which no temporary file can be made.
  const bool readOnly =
      ::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0;
  const std::string name = readOnly ? std::string() : CreateTemporaryBeside(target);
  if (name.empty()) return write(path) ? std::nullopt : std::optional<std::string>("");

  TemporaryFile temporary(name);
  if (!write(temporary.path())) return "";
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      ::chmod(temporary.path().c_str(), existing.st_mode & 07777) != 0)
    return SystemReason(errno);
  if (auto reason = SyncFile(temporary.path())) return reason;
  if (std::rename(temporary.path().c_str(), target.c_str()) != 0) return SystemReason(errno);
  temporary.Keep();
  return std::nullopt;
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes) {
  std::string reason;
  auto failure = ReplaceFileWith(path, [&](const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      reason = SystemReason(errno);
      return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        reason = SystemReason(errno);
        ::close(fd);
        return false;
      }
      done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
      reason = SystemReason(errno);
      return false;
    }
    return true;
  });
  if (failure && failure->empty()) return reason;
  return failure;
}

}  // namespace quillon
