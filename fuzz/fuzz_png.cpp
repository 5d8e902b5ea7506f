// SPDX-License-Identifier: MIT
#include "codecs/png_codec.h"
#include "fuzz_input.h"

// Decodes each input as a PNG file and drops the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillon::PngFileToRgb(FuzzInputFile(data, size));
  return 0;
}
