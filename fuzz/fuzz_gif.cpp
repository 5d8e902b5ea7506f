// SPDX-License-Identifier: MIT
#include "codecs/gif_reader.h"
#include "fuzz_input.h"

// Runs the GIF reader on each input and ignores what it returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillon::GIFRead(FuzzInputFile(data, size));
  return 0;
}
