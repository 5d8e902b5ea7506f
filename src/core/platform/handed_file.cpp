// SPDX-License-Identifier: MIT
#include "platform/handed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillon {

namespace {

// Closes the descriptor with the object.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

HandedFile Refused(std::string why) {
  HandedFile file;
  file.error = std::move(why);
  return file;
}

}  // namespace

HandedFile TakeHandedFile(const std::string& path, size_t maxBytes) {
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return Refused(path + ": " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return Refused(path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Refused(path + ": not a regular file");
  // Someone else's file at a shared path is not the answer to our request.
  if (st.st_uid != geteuid()) return Refused(path + ": the file belongs to another user");
  if (static_cast<uint64_t>(st.st_size) > maxBytes)
    return Refused(path + ": the file is too large");

  HandedFile file;
  file.bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < file.bytes.size()) {
    const ssize_t n = read(fd.get(), file.bytes.data() + done, file.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(path + ": " + std::strerror(errno));
    if (n == 0) break;  // it shrank while being read
    done += static_cast<size_t>(n);
  }
  file.bytes.resize(done);

  // Remove the name only while it still means the file that was read.
  struct stat now {};
  if (lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
    file.removed = unlink(path.c_str()) == 0;
  return file;
}

}  // namespace quillon
