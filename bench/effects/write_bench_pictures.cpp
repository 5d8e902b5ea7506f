// SPDX-License-Identifier: MIT
// Writes the effect benchmarks' pictures for the tool comparison:
//   effects_bench_pictures FOLDER  ->  screenshot.ppm noisy.ppm screenshot-mask.pgm noisy-mask.pgm
#include <cstdio>
#include <memory>
#include <string>

#include "bench_pictures.h"

namespace {

// Writes both picture kinds and their masks as binary Netpbm files, so that other programs can
// work on the same bytes as the benchmarks. For each kind main builds the buffers and passes them
// to WriteNetpbm, which puts a short text header before the raw pixels. The first file that fails
// ends the run.
bool WriteNetpbm(const std::string& path, const char* magic, int channels, const uint8_t* data) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  std::fprintf(file.get(), "%s\n%d %d\n255\n", magic, quillon::bench::kBenchWidth,
               quillon::bench::kBenchHeight);
  // Widened to size_t before multiplying; a picture gives 3840 * 2160 * 3 = 24,883,200 bytes and a
  // mask 8,294,400.
  const size_t bytes =
      static_cast<size_t>(quillon::bench::kBenchWidth) * quillon::bench::kBenchHeight * channels;
  return std::fwrite(data, 1, bytes, file.get()) == bytes;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillon::bench;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    // Exit code 2 means wrong usage, 1 a file that could not be written.
    return 2;
  }
  const std::string folder = argv[1];
  for (auto [kind, name] : {std::pair{PictureKind::kScreenshot, "screenshot"},
                            std::pair{PictureKind::kNoisy, "noisy"}}) {
    const quillon::RgbBuffer picture = BenchPicture(kind);
    const std::vector<uint8_t> mask = BenchMask(kind);
    if (!WriteNetpbm(folder + "/" + name + ".ppm", "P6", 3, picture.data()) ||
        !WriteNetpbm(folder + "/" + name + "-mask.pgm", "P5", 1, mask.data())) {
      std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
      return 1;
    }
  }
  return 0;
}
