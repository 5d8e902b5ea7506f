// SPDX-License-Identifier: MIT
// JPEG (quality 80) and 24-bit PNG files of a 3840 x 2160 picture, one thread,
// written to and read from the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_pictures.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"

namespace quillon {
namespace {

// Times encoding and decoding of one shared picture, built on first use and kept for the whole
// process. Each encoder writes the same file again on every iteration; each decoder first writes
// its file untimed, then reads it repeatedly. All four report pixels through SetPixels and remove
// their file at the end.
const RgbBuffer& Picture() {
  static const RgbBuffer picture = bench::BenchPicture(bench::PictureKind::kPhotoDesktop);
  return picture;
}

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// Gives the report a rate in pixels per second: one iteration counts 3840 * 2160 = 8294400 items,
// whatever the size of the file.
void SetPixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * int64_t{bench::kBenchWidth} * bench::kBenchHeight);
}

void BM_JpegEncodeQ80(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  const std::string path = TempFile("quillon-bench-encode.jpg");
  for (auto _ : state) {
    if (!RgbToJpegFile(path, p.data(), p.width, p.height, 80, 1, 0)) state.SkipWithError("write");
  }
  SetPixels(state);
  std::remove(path.c_str());
}
BENCHMARK(BM_JpegEncodeQ80)->Unit(benchmark::kMillisecond);

void BM_JpegDecode(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  const std::string path = TempFile("quillon-bench-decode.jpg");
  // Encoded with the same arguments as in the encoding benchmark, so both work on the same kind of
  // file.
  RgbToJpegFile(path, p.data(), p.width, p.height, 80, 1, 0);
  for (auto _ : state) {
    RgbBuffer back = JpegFileToRgb(path);
    if (back.empty()) state.SkipWithError("read");
    // Makes the decoded pixels count as used, so the compiler cannot drop work whose result nobody
    // reads.
    benchmark::DoNotOptimize(back.data());
  }
  SetPixels(state);
  std::remove(path.c_str());
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

void BM_PngEncode24(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  const std::string path = TempFile("quillon-bench-encode.png");
  for (auto _ : state) {
    if (!RgbToPngFile(path, p.data(), p.width, p.height, 0.0)) state.SkipWithError("write");
  }
  SetPixels(state);
  std::remove(path.c_str());
}
BENCHMARK(BM_PngEncode24)->Unit(benchmark::kMillisecond);

void BM_PngDecode24(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  const std::string path = TempFile("quillon-bench-decode.png");
  // The decoding file has its own name, so it does not depend on the encoding benchmark, which
  // deletes its output.
  RgbToPngFile(path, p.data(), p.width, p.height, 0.0);
  for (auto _ : state) {
    RgbBuffer back = PngFileToRgb(path);
    if (back.empty()) state.SkipWithError("read");
    benchmark::DoNotOptimize(back.data());
  }
  SetPixels(state);
  std::remove(path.c_str());
}
BENCHMARK(BM_PngDecode24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon
