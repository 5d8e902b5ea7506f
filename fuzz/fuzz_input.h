// SPDX-License-Identifier: MIT
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "codecs/codec_state.h"

// The readers take file names: each input is written to one file in memory
// per process (memfd), reused for every run, so a run leaves no file behind,
// however it ends. The name reaches it through the process's descriptor.
inline std::string FuzzInputFile(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("quillon-fuzz", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

// Pictures of at most 4 M pixels: larger ones are refused before anything is
// allocated, so one input stays well inside the 2 s timeout under the
// sanitizers. The checks that refuse them are the same at every limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quillon::GetCodecThreadState().readPixelLimit = uint64_t{1} << 22;
  return 0;
}
