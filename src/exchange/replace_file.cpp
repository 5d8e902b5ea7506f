// SPDX-License-Identifier: MIT
#include "exchange/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"

namespace quillon {

namespace {

// Creates a new, empty file next to `target`; returns its name or "".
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

}  // namespace

bool ReplaceFileWith(const std::string& path,
                     const std::function<bool(const std::string&)>& write) {
  std::error_code ec;
  std::string target = path;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec) target = resolved.string();
  }
  // A file the user may not write stays protected: write it in place, which fails
  // as writing it would.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
    return write(path);
  const std::string temporary = CreateTemporaryBeside(target);
  if (temporary.empty()) return write(path);

  if (!write(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) ::chmod(temporary.c_str(), existing.st_mode & 07777);
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    SetCodecError(kCodecWriteFailed);
    return false;
  }
  return true;
}

}  // namespace quillon
