// SPDX-License-Identifier: MIT
#include "settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quillon {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// A descriptor closed when it goes, and a temporary file removed unless kept.
class TempFile {
 public:
  explicit TempFile(std::string pathTemplate) : m_path(std::move(pathTemplate)) {
    std::vector<char> name(m_path.begin(), m_path.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    m_made = m_fd >= 0;
    if (m_made) m_path = name.data();
  }
  ~TempFile() {
    Close();
    if (m_made && !m_kept) unlink(m_path.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool valid() const { return m_made; }
  int fd() const { return m_fd; }
  const std::string& path() const { return m_path; }
  int Close() {
    if (m_fd < 0) return 0;
    int result = close(m_fd);
    m_fd = -1;
    return result;
  }
  void Keep() { m_kept = true; }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_made = false;
  bool m_kept = false;
};

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& target,
                                               std::span<const uint8_t> bytes) {
  // A symbolic link stays a link: the file it points to is the one replaced.
  std::error_code ec;
  std::string path = target;
  if (std::filesystem::is_symlink(target, ec)) {
    path = std::filesystem::weakly_canonical(target, ec).string();
    if (ec) return ec.message();
  }
  TempFile temp(path + ".XXXXXX");
  if (!temp.valid()) return SystemReason(errno);

  // Keep the permissions of the file being replaced; a new file is readable by
  // all and writable by its owner (mkstemp alone would make it 0600).
  struct stat old {};
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (fchmod(temp.fd(), mode) != 0) return SystemReason(errno);

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(temp.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemReason(errno);
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(temp.fd()) != 0) return SystemReason(errno);
  if (temp.Close() != 0) return SystemReason(errno);
  if (rename(temp.path().c_str(), path.c_str()) != 0) return SystemReason(errno);
  temp.Keep();
  return std::nullopt;
}

}  // namespace quillon
