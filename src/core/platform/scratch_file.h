// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// A new, private (0600) empty file in the temporary folder ($TMPDIR, else
// /tmp), removed with whatever replaced it when the object goes. Used where a
// file is needed for data that has no file of its own: a picture on a pipe.
class ScratchFile {
 public:
  // `suffix` ends the name, so readers that go by the extension choose right.
  explicit ScratchFile(const std::string& suffix);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Empty when the file could not be made; error() says why.
  const std::string& path() const { return m_path; }
  const std::string& error() const { return m_error; }

 private:
  std::string m_path;
  std::string m_error;
};

}  // namespace quillon
