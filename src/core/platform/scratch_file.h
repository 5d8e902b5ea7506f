// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// A private, unnamed, empty file for data that has no file of its own (a
// picture on a pipe): an unnamed file in the temporary folder ($TMPDIR, else
// /tmp), or a memory file where that folder cannot hold one. It has no name in any folder, so nothing is left
// behind when the program is killed and nobody else can open it; the program
// reaches it through path(), a name of its own open descriptor. It is gone
// when the object goes.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // "/proc/self/fd/N"; empty when the file could not be made, error() says why.
  const std::string& path() const { return m_path; }
  const std::string& error() const { return m_error; }

 private:
  int m_fd = -1;
  std::string m_path;
  std::string m_error;
};

}  // namespace quillon
