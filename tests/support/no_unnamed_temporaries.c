// SPDX-License-Identifier: MIT
// Preloaded into a test to stand for a file system without unnamed temporary
// files (O_TMPFILE), as FAT, many network and FUSE file systems are: opening
// one fails with EOPNOTSUPP, as it does there.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

typedef int (*OpenFunction)(const char*, int, ...);

static int Refused(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

static int OpenWith(const char* name, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || Refused(flags)) mode = va_arg(args, mode_t);
  if (Refused(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  OpenFunction next = (OpenFunction)dlsym(RTLD_NEXT, name);
  return next(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenWith("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenWith("open64", path, flags, args);
  va_end(args);
  return fd;
}
