// SPDX-License-Identifier: MIT
// One codec operation per process, for timing against other tools whole-process.
// Pictures go in and out as binary PPM, as the other tools take them:
//   codec_run picture OUT.ppm [screenshot]   the benchmark picture (the photo desktop, or
//                                            the screenshot)
//   codec_run jpeg-encode IN.ppm OUT.jpg Q   PPM to JPEG (colour, baseline)
//   codec_run jpeg-decode IN.jpg OUT.ppm     JPEG to PPM
//   codec_run png-encode IN.ppm OUT.png      PPM to 24-bit PNG
//   codec_run png-decode IN.png OUT.ppm      PNG to PPM
//   codec_run load IN.ppm -                  reading the PPM only (the harness's share)
// QUILLON_THREADS=N sets the threads one picture is shared among (default: the usable cores).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_pictures.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/jpeg_codec.h"
#include "codecs/parallel_bands.h"
#include "codecs/png_codec.h"
#include "platform/thread_count.h"
#include "platform/thread_pool.h"

namespace quillon {
namespace {

bool WritePpm(const std::string& path, const RgbBuffer& p) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
  const bool ok = std::fwrite(p.data(), 1, p.size(), f) == p.size();
  return std::fclose(f) == 0 && ok;
}

// Reads a binary PPM with a maxval of 255 as written by WritePpm and the tools.
RgbBuffer ReadPpm(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  int w = 0, h = 0, max = 0;
  RgbBuffer p;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && max == 255 && std::fgetc(f) != EOF &&
      ImageBytes(w, h, 3) != 0) {
    // Every byte is read, so the block need not be cleared first.
    p = RgbBuffer{w, h, AllocateUninitialisedPixels(ImageBytes(w, h, 3))};
    if (std::fread(p.data(), 1, p.size(), f) != p.size()) p = {};
  }
  std::fclose(f);
  return p;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "codec_run: %s: %s\n", what.c_str(),
               FormatCodecError(GetLastCodecError()).c_str());
  return 1;
}

int Run(int argc, char** argv) {
  ThreadPool pool(ThreadCount());
  ScopedThreadPool usePool(&pool);
  if (argc >= 3 && std::string(argv[1]) == "picture") {
    const bool screenshot = argc >= 4 && std::string(argv[3]) == "screenshot";
    RgbBuffer p = bench::BenchPicture(screenshot ? bench::PictureKind::kScreenshot
                                                 : bench::PictureKind::kPhotoDesktop);
    return WritePpm(argv[2], p) ? 0 : Fail(argv[2]);
  }
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: codec_run picture OUT [screenshot] | jpeg-encode|jpeg-decode|png-encode|png-decode IN "
                 "OUT [Q]\n");
    return 2;
  }
  const std::string op = argv[1];
  const std::string in = argv[2];
  const std::string out = argv[3];
  const bool encode = op == "jpeg-encode" || op == "png-encode" || op == "load";
  RgbBuffer p = encode ? ReadPpm(in) : op == "jpeg-decode" ? JpegFileToRgb(in) : PngFileToRgb(in);
  if (p.empty()) {
    std::fprintf(stderr, "codec_run: cannot read %s\n", in.c_str());
    return 1;
  }
  bool ok = false;
  if (op == "load")
    ok = true;
  else if (op == "jpeg-encode")
    ok = RgbToJpegFile(out, p.data(), p.width, p.height, argc > 4 ? std::atoi(argv[4]) : 80, 1, 0);
  else if (op == "png-encode")
    ok = RgbToPngFile(out, p.data(), p.width, p.height, 0.0);
  else
    ok = WritePpm(out, p);
  return ok ? 0 : Fail(out);
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) { return quillon::Run(argc, argv); }
