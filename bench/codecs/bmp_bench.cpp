// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "codecs/colour_quantizer.h"

namespace quillon {
namespace {

// Times writing and reading BMP files at 24, 8 and 4 bits per pixel. The picture and its 256- and
// 16-colour forms are made once, on the first call of Inputs(), and shared by the runs that
// follow. WriteBmp picks the form that fits the bit depth; the write benchmark times it, and the
// read benchmark uses it to prepare its file.
struct Prepared {
  RgbBuffer picture = bench::BenchPicture(bench::PictureKind::kPhotoDesktop);
  std::vector<uint8_t> idx256;
  std::vector<uint8_t> idx16;
  Palette256 palette256{};
  Palette256 palette16{};
  Prepared() {
    const size_t n = static_cast<size_t>(picture.width) * picture.height;
    idx256.resize(n);
    idx16.resize(n);
    QuantizeRgb(picture.data(), idx256.data(), picture.width, picture.height, 256,
                palette256.data());
    QuantizeRgb(picture.data(), idx16.data(), picture.width, picture.height, 16, palette16.data());
  }
};

const Prepared& Inputs() {
  static const Prepared prepared;
  return prepared;
}

// The process id and the depth are both in the name, so runs of different depths or processes use
// different files.
std::string BenchFile(int bits) {
  return "/tmp/quillon-bench-" + std::to_string(::getpid()) + "-" + std::to_string(bits) + ".bmp";
}

bool WriteBmp(int bits, const std::string& path) {
  const Prepared& in = Inputs();
  const RgbBuffer& p = in.picture;
  if (bits == 24) return RgbToBmpFile(path, p.data(), p.width, p.height);
  if (bits == 8)
    return IndexedToBmpFile(path, in.idx256.data(), p.width, p.height, 8, 256,
                            in.palette256.data());
  // Depths other than 24 and 8 end up here. The indices still take one byte per pixel in memory,
  // with 16 colours to match the 4 bits in the file.
  return IndexedToBmpFile(path, in.idx16.data(), p.width, p.height, 4, 16, in.palette16.data());
}

void BM_BmpWrite(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const std::string path = BenchFile(bits);
  for (auto _ : state)
    if (!WriteBmp(bits, path)) state.SkipWithError("write failed");
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * bench::kBenchWidth * bench::kBenchHeight);
}
BENCHMARK(BM_BmpWrite)->Name("BmpWrite")->Arg(24)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BmpRead(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const std::string path = BenchFile(bits);
  // The write benchmark removes its file when done, so this one makes its own before timing.
  WriteBmp(bits, path);
  for (auto _ : state) {
    RgbBuffer read = BmpFileToRgb(path);
    // An empty buffer is how a failed read shows itself.
    if (read.empty()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.data());
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * bench::kBenchWidth * bench::kBenchHeight);
}
BENCHMARK(BM_BmpRead)->Name("BmpFileToRgb")->Arg(24)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon
