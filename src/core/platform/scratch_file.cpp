// SPDX-License-Identifier: MIT
#include "platform/scratch_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quillon {

ScratchFile::ScratchFile(const std::string& suffix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillon-XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    m_error = pattern + ": " + std::strerror(errno);
    return;
  }
  ::close(fd);
  m_path = name.data();
}

ScratchFile::~ScratchFile() {
  if (!m_path.empty()) std::remove(m_path.c_str());
}

}  // namespace quillon
