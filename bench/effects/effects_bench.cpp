// SPDX-License-Identifier: MIT
// Each effect alone on 3840 x 2160 pictures (arg 0: screenshot-like, 1: noisy), one thread.
// In-place effects start every iteration from the same input; the copy is not timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

#include "bench_pictures.h"
#include "effects/border.h"
#include "effects/drop_shadow.h"
#include "effects/emboss_light.h"
#include "effects/feather.h"
#include "effects/gaussian_blur.h"
#include "effects/image_filter.h"
#include "effects/resampler.h"
#include "effects/sharpen.h"
#include "effects/tone_curve.h"

namespace quillon::bench {
namespace {

// Times single effects through four shared drivers: RunInPlace for those that overwrite an RGB
// picture, RunOnMask for the blur of a one-byte mask, and the Sharpen and Resize templates for
// those that write to a second buffer. KindOf turns a case's argument into the picture, which is
// built before the timed loop so that its cost stays out of the result. DropShadow has its own
// loop because it returns a new canvas. The Reference cases pass the same input and parameters to
// the functions in namespace reference, so the two times of a pair compare like with like.
constexpr int W = kBenchWidth;
constexpr int H = kBenchHeight;

PictureKind KindOf(const benchmark::State& state) {
  // The cast is unchecked: the 0 and 1 registered by QUILLON_EFFECT_BENCH must stay equal to the
  // enumerator values of PictureKind.
  return static_cast<PictureKind>(state.range(0));
}

// The std::function adds one indirect call per iteration, which is negligible beside work on 3840
// * 2160 = 8,294,400 pixels.
void RunInPlace(benchmark::State& state, const std::function<void(uint8_t*)>& effect) {
  const RgbBuffer input = BenchPicture(KindOf(state));
  RgbBuffer work = RgbBuffer::Allocate(W, H);
  for (auto _ : state) {
    state.PauseTiming();
    // Without this reset an effect would run on its own last result, so AutoLevels, for one, would
    // see a picture already levelled. Both buffers are W x H, so input.size() bytes fit.
    std::memcpy(work.data(), input.data(), input.size());
    state.ResumeTiming();
    effect(work.data());
    // Nothing reads the result, so this makes the compiler treat the pixels as used and keep the
    // writes.
    benchmark::ClobberMemory();
  }
}

void RunOnMask(benchmark::State& state, const std::function<void(uint8_t*)>& effect) {
  const std::vector<uint8_t> input = BenchMask(KindOf(state));
  std::vector<uint8_t> work(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    // Both vectors have the same size, so the assignment copies into the storage that is already
    // there.
    work = input;
    state.ResumeTiming();
    effect(work.data());
    benchmark::ClobberMemory();
  }
}

// The 3.2 must match the one in the Reference case below, or the two times no longer measure the
// same blur.
void BM_GaussianBlur8(benchmark::State& state) {
  RunOnMask(state, [](uint8_t* m) { GaussianBlur8(m, W, H, 3.2); });
}
void BM_GaussianBlur8Reference(benchmark::State& state) {
  RunOnMask(state, [](uint8_t* m) { reference::GaussianBlur8(m, W, H, 3.2); });
}

void BM_DropShadow(benchmark::State& state) {
  const RgbBuffer input = BenchPicture(KindOf(state));
  for (auto _ : state) {
    // The input is only read, so no copy has to be restored. The canvas lives for one iteration,
    // which puts its allocation and its release inside the timed part.
    RgbBuffer canvas = DropShadow(input.data(), W, H, 0xFFFFFF);
    benchmark::DoNotOptimize(canvas.data());
  }
}

void BM_Feather(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { Feather(p, W, H, 0xFFFFFF); });
}
void BM_Buttonize(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { Buttonize(p, W, H); });
}
void BM_Border(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { Border(p, W, H); });
}

// kReference is fixed at compile time, so the choice inside the loop costs nothing at run time.
// Both branches are still compiled, so the two functions must accept the same arguments.
template <bool kReference>
void Sharpen(benchmark::State& state) {
  const RgbBuffer input = BenchPicture(KindOf(state));
  RgbBuffer out = RgbBuffer::Allocate(W, H);
  for (auto _ : state) {
    if (kReference)
      reference::SharpenRgb(input.data(), out.data(), W, H, 12);
    else
      SharpenRgb(input.data(), out.data(), W, H, 12);
    benchmark::ClobberMemory();
  }
}
void BM_SharpenRgb(benchmark::State& s) { Sharpen<false>(s); }
void BM_SharpenRgbReference(benchmark::State& s) { Sharpen<true>(s); }

// The output is allocated once at the target size and overwritten by each iteration, so only the
// resampling is timed. The w and h passed to the resampler must be those the buffer was allocated
// with.
template <bool kReference>
void Resize(benchmark::State& state, int w, int h, const ResampleFilter& filter) {
  const RgbBuffer input = BenchPicture(KindOf(state));
  RgbBuffer out = RgbBuffer::Allocate(w, h);
  for (auto _ : state) {
    if (kReference)
      reference::Resample(input.data(), W, H, out.data(), w, h, filter);
    else
      Resample(input.data(), W, H, out.data(), w, h, filter);
    benchmark::ClobberMemory();
  }
}
// Half size is 1920 x 1080, exactly two source pixels per output pixel in each direction.
void BM_ResizeHalfTriangle(benchmark::State& s) { Resize<false>(s, W / 2, H / 2, TriangleFilter); }
void BM_ResizeHalfBox(benchmark::State& s) { Resize<false>(s, W / 2, H / 2, BoxFilter); }
// 1280 x 720 is exactly a third of the source each way: 3840 / 1280 = 3 and 2160 / 720 = 3.
void BM_Resize720Triangle(benchmark::State& s) { Resize<false>(s, 1280, 720, TriangleFilter); }
void BM_Resize720Box(benchmark::State& s) { Resize<false>(s, 1280, 720, BoxFilter); }
void BM_ResizeHalfTriangleReference(benchmark::State& s) {
  Resize<true>(s, W / 2, H / 2, TriangleFilter);
}

void BM_ToneCurveApply(benchmark::State& state) {
  ToneCurve curve;
  // The curve is set up once, outside the loop, so only its application is timed.
  // BM_BrightnessContrast hands over the same 0 and 20 inside the timed call, where any
  // preparation counts too.
  curve.BrightnessContrast(0, 20);
  // Capturing by reference is enough, since RunInPlace finishes all its iterations before the
  // curve goes out of scope.
  RunInPlace(state, [&](uint8_t* p) { curve.Apply(p, W, H); });
}
void BM_ToneCurveApplyReference(benchmark::State& state) {
  ToneCurve curve;
  curve.BrightnessContrast(0, 20);
  RunInPlace(state, [&](uint8_t* p) { reference::ApplyCurve(curve, p, W, H); });
}
void BM_BrightnessContrast(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { ApplyBrightnessContrast(p, W, H, 0, 20); });
}
void BM_Gamma(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { ApplyGamma(p, W, H, 1.8); });
}
void BM_AutoLevels(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { AutoLevels(p, W, H, 0); });
}
void BM_ConvertToGrey(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { ConvertToGrey(p, W, H); });
}
void BM_ColourBoost(benchmark::State& state) {
  RunInPlace(state, [](uint8_t* p) { ColourBoost(p, W, H, 100); });
}

// Registers a case once per picture kind, reported in milliseconds. UseRealTime makes elapsed
// time, not CPU time, decide how many iterations run.
#define QUILLON_EFFECT_BENCH(name) \
  BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()

QUILLON_EFFECT_BENCH(BM_GaussianBlur8);
QUILLON_EFFECT_BENCH(BM_GaussianBlur8Reference);
QUILLON_EFFECT_BENCH(BM_DropShadow);
QUILLON_EFFECT_BENCH(BM_Feather);
QUILLON_EFFECT_BENCH(BM_Buttonize);
QUILLON_EFFECT_BENCH(BM_Border);
QUILLON_EFFECT_BENCH(BM_SharpenRgb);
QUILLON_EFFECT_BENCH(BM_SharpenRgbReference);
QUILLON_EFFECT_BENCH(BM_ResizeHalfTriangle);
QUILLON_EFFECT_BENCH(BM_ResizeHalfBox);
QUILLON_EFFECT_BENCH(BM_Resize720Triangle);
QUILLON_EFFECT_BENCH(BM_Resize720Box);
QUILLON_EFFECT_BENCH(BM_ResizeHalfTriangleReference);
QUILLON_EFFECT_BENCH(BM_ToneCurveApply);
QUILLON_EFFECT_BENCH(BM_ToneCurveApplyReference);
QUILLON_EFFECT_BENCH(BM_BrightnessContrast);
QUILLON_EFFECT_BENCH(BM_Gamma);
QUILLON_EFFECT_BENCH(BM_AutoLevels);
QUILLON_EFFECT_BENCH(BM_ConvertToGrey);
QUILLON_EFFECT_BENCH(BM_ColourBoost);

}  // namespace
}  // namespace quillon::bench
