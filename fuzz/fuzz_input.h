// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The readers take file names: each input is written to one temporary file per
// process, reused for every run.
inline std::string FuzzInputFile(const uint8_t* data, size_t size, const char* ending) {
  std::string path = std::string("/tmp/quillon-fuzz-") + std::to_string(getpid()) + ending;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}
