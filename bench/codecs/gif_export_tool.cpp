// SPDX-License-Identifier: MIT
// What exporting a 256-colour GIF costs as a whole process, for bench/codecs/compare:
//   gif_export_tool IN.bmp OUT.gif   reads the picture, quantises it, writes the GIF
//   gif_export_tool --picture OUT.bmp   writes the seeded benchmark picture
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_pictures.h"
#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/colour_quantizer.h"
#include "codecs/gif_writer.h"

int main(int argc, char** argv) {
  using namespace quillon;
  if (argc == 3 && std::strcmp(argv[1], "--picture") == 0) {
    const RgbBuffer p = bench::BenchPicture(bench::PictureKind::kPhotoDesktop);
    return RgbToBmpFile(argv[2], p.data(), p.width, p.height) ? 0 : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.bmp OUT.gif | --picture OUT.bmp\n", argv[0]);
    return 2;
  }
  const RgbBuffer p = BmpFileToRgb(argv[1]);
  if (p.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], FormatCodecError(GetLastCodecError()).c_str());
    return 1;
  }
  std::vector<uint8_t> idx(static_cast<size_t>(p.width) * p.height);
  Palette256 palette{};
  if (!QuantizeRgb(p.data(), idx.data(), p.width, p.height, 256, palette.data()) ||
      !IndexedToGifFile(argv[2], idx.data(), p.width, p.height, 0, -1, palette.data())) {
    std::fprintf(stderr, "%s: %s\n", argv[2], FormatCodecError(GetLastCodecError()).c_str());
    return 1;
  }
  return 0;
}
