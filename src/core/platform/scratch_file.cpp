// SPDX-License-Identifier: MIT
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillon {

ScratchFile::ScratchFile() {
  // The temporary folder first: a large picture then costs disk, not memory.
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (m_fd < 0) m_fd = memfd_create("quillon-scratch", MFD_CLOEXEC);
  if (m_fd < 0) {
    m_error = folder + ": " + std::strerror(errno);
    return;
  }
  m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

ScratchFile::~ScratchFile() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace quillon
