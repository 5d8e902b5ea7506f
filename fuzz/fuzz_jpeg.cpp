// SPDX-License-Identifier: MIT
#include "codecs/jpeg_codec.h"
#include "fuzz_input.h"

// Decodes each input as a JPEG file and drops the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillon::JpegFileToRgb(FuzzInputFile(data, size));
  return 0;
}
