// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace quillon {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open C stream, closed when the handle goes.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A picture or library file to read: only a regular file is opened. A pipe or
// a device would block the reader or never end; it fails with ENODEV, a folder
// with EISDIR. The opening itself never waits for a writer of a pipe.
inline int OpenRegularFileToRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

inline FileHandle OpenFile(const std::string& path, const char* mode) {
  return FileHandle(std::fopen(path.c_str(), mode));
}

// A picture file to read, as a stream: regular files only (see above).
inline FileHandle OpenPictureFile(const std::string& path) {
  const int fd = OpenRegularFileToRead(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return FileHandle(file);
}

// The system's reason for a failed file operation; a refused pipe or device says so.
inline std::string FileErrorText(int error) {
  return error == ENODEV ? "not a regular file (a pipe or a device)" : std::strerror(error);
}

// The length of an open file in bytes, or -1 when it cannot be told. The
// position is restored.
inline int64_t FileLength(std::FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end;
}

}  // namespace quillon
