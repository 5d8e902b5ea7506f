// SPDX-License-Identifier: MIT
#include "codecs/tiff_reader.h"
#include "fuzz_input.h"

// Decodes each input as a TIFF file and drops the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillon::TiffFileToRgb(FuzzInputFile(data, size));
  return 0;
}
