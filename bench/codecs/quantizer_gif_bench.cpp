// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "codecs/colour_quantizer.h"
#include "codecs/gif_writer.h"

namespace quillon {
namespace {

// Times colour reduction and GIF writing on one picture that is built on first use and then
// shared. The two quantizers run through the same template with the same input, so their rows can
// be compared directly. GIF writing gets indices and a palette prepared before its loop, which
// leaves quantizing out of its time.
const RgbBuffer& Picture() {
  static const RgbBuffer picture = bench::BenchPicture(bench::PictureKind::kPhotoDesktop);
  return picture;
}

// kReference is fixed at compile time, so choosing the quantizer costs nothing inside the timed
// loop.
template <bool kReference>
void BM_QuantizeRgb(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  // One index byte per pixel, allocated once and overwritten by each iteration, so allocation is
  // not timed.
  std::vector<uint8_t> idx(static_cast<size_t>(p.width) * p.height);
  Palette256 palette{};
  const int colours = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const bool ok =
        kReference
            ? QuantizeRgbReference(p.data(), idx.data(), p.width, p.height, colours, palette.data())
            : QuantizeRgb(p.data(), idx.data(), p.width, p.height, colours, palette.data());
    if (!ok) state.SkipWithError("quantise failed");
    benchmark::DoNotOptimize(idx.data());
  }
  state.SetItemsProcessed(state.iterations() * p.width * p.height);
}
BENCHMARK(BM_QuantizeRgb<false>)
    ->Name("QuantizeRgb")
    ->Arg(256)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeRgb<true>)
    ->Name("QuantizeRgbReference")
    ->Arg(256)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

void BM_GifWrite(benchmark::State& state) {
  const RgbBuffer& p = Picture();
  std::vector<uint8_t> idx(static_cast<size_t>(p.width) * p.height);
  Palette256 palette{};
  // Fills both idx and palette, which the writer needs together: the indices mean nothing without
  // the palette made with them.
  QuantizeRgb(p.data(), idx.data(), p.width, p.height, 256, palette.data());
  const std::string path = "/tmp/quillon-bench-" + std::to_string(::getpid()) + ".gif";
  for (auto _ : state)
    if (!IndexedToGifFile(path, idx.data(), p.width, p.height, 0, -1, palette.data()))
      state.SkipWithError("write failed");
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * p.width * p.height);
}
BENCHMARK(BM_GifWrite)->Name("IndexedToGifFile")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon
