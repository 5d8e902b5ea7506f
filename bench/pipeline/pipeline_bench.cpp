// SPDX-License-Identifier: MIT
// The whole post-capture pipeline on a 3840 x 2160 capture, with the default
// settings and with every effect on, and each of its stages on the picture
// size that stage sees in the all-effects run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "codecs/pixel_buffer.h"
#include "document/accent_stamper.h"
#include "document/capture_doc.h"
#include "effects/border.h"
#include "effects/drop_shadow.h"
#include "effects/emboss_light.h"
#include "effects/image_filter.h"
#include "effects/resampler.h"
#include "effects/sharpen.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#ifdef QUILLON_BENCH_QT_TEXT
#include "shell/qt/qt_text_rasterizer.h"
#endif

namespace quillon {
namespace {

// Measures the document's ApplyEffects as a whole and then the single steps, so that the total can
// be set against its parts. Capture and Resized hold the shared inputs, built on first use and
// kept for the process; code that changes pixels works on a Copy of them. BenchDocument ties a
// document to the services it needs, and EveryEffectOn gives it the settings whose values the
// stage cases repeat. A setting changed in one place therefore has to be changed in the other.
constexpr int kWidth = bench::kBenchWidth;
constexpr int kHeight = bench::kBenchHeight;

// Gives the caller pixels of its own, so the shared pictures stay unchanged for the cases that run
// later. The new buffer has the same dimensions, so picture.size() bytes fit.
RgbBuffer Copy(const RgbBuffer& picture) {
  RgbBuffer copy = RgbBuffer::Allocate(picture.width, picture.height);
  std::memcpy(copy.data(), picture.data(), picture.size());
  return copy;
}

const RgbBuffer& Capture() {
  static const RgbBuffer capture = bench::BenchPicture(bench::PictureKind::kPanelsAndText);
  return capture;
}

// The half-size picture the effects after the resize work on.
const RgbBuffer& Resized() {
  // Built by the first call and returned by reference afterwards. At 1920 x 1080 it has 2,073,600
  // pixels, a quarter of the capture's 8,294,400.
  static const RgbBuffer resized =
      ResizePicture(Capture().data(), kWidth, kHeight, kWidth / 2, kHeight / 2, TriangleFilter);
  return resized;
}

// Files that do not exist are left out, so the result may hold fewer than three paths, or none;
// BM_Stage_ThreeAccents checks the count.
std::vector<std::string> ThreeAccents() {
  std::vector<std::string> paths;
  for (const char* name : {"01-箭头.bmp", "03-红圈.bmp", "13-数字3.bmp"}) {
    const std::string path = std::string(QUILLON_ACCENTS_DIR) + "/" + name;
    if (std::filesystem::exists(path)) paths.push_back(path);
  }
  return paths;
}

// The document is given the addresses of the other members, so an object of this type has to stay
// where it was built.
struct BenchDocument {
  MemoryProfile profile;
  RecordingUserMessages messages;
#ifdef QUILLON_BENCH_QT_TEXT
  QtTextRasterizer text;
#endif
  // Declared last so that it is destroyed first, while the profile, the messages and the
  // rasterizer it was given still exist.
  std::unique_ptr<CQuillonCaptureDoc> doc;

  BenchDocument() {
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
#ifdef QUILLON_BENCH_QT_TEXT
    services.textRasterizer = &text;
#endif
    doc = std::make_unique<CQuillonCaptureDoc>(services);
    // The document takes over a copy, not the shared capture that other cases read.
    doc->ReplaceSource(Copy(Capture()));
  }

  // Sets the fields first and then runs the effects and the caption once, so that any message is
  // already recorded and the picture is ready before a caller starts timing. Feather is the one
  // effect left off.
  void EveryEffectOn() {
    CQuillonCaptureDoc& d = *doc;
    d.Resize = 1;
    d.Type = 0;
    // Fifty percent gives the 1920 x 1080 of Resized, which the stage cases rely on.
    d.Percent = 50;
    d.Filter = 0;
    d.Sharpen = 1;
    d.Value = 25;
    d.PhotoFilter = d.AutoLevel = d.Gamma = d.BW = d.Boost = d.Contrast = d.Bright = 1;
    // The gamma of 1.8, boost of 30, brightness of 10 and contrast of 20 are repeated as plain
    // numbers in the stage cases below.
    d.DGamma = 1.8;
    d.IBoost = 30;
    d.IBright = 10;
    d.IContrast = 20;
    d.Butonize = d.Border = d.Shadow = 1;
    d.Feather = 0;
    int i = 0;
    // The counter moves each accent 400 to the right: x is 300, 700 and 1100, all at y 300, as in
    // BM_Stage_ThreeAccents.
    for (const std::string& path : ThreeAccents()) d.AddAccent(300 + 400 * i++, 300, path);
    d.m_lfCaption.lfFaceName = "WenQuanYi Micro Hei";
    d.m_dCaptionSize = 24;
    d.m_strCaption = "窗口截图 3840 x 2160\nQuillon pipeline benchmark, second line";
    // The effects must come before the caption, which is rendered onto the picture they produce.
    d.ApplyEffects(nullptr);
    d.RenderCaption(nullptr);
  }
};

void BM_ApplyEffects_Defaults(benchmark::State& state) {
  BenchDocument bench;
  for (auto _ : state) {
    bench.doc->ApplyEffects(nullptr);
    benchmark::DoNotOptimize(bench.doc->m_pImage.get());
  }
}
// Without UseRealTime the CPU time of the main thread decides the number of iterations.
BENCHMARK(BM_ApplyEffects_Defaults)->Unit(benchmark::kMillisecond);

void BM_ApplyEffects_EveryEffect(benchmark::State& state) {
  BenchDocument bench;
  bench.EveryEffectOn();
  // Any message recorded during the set-up counts as a failure, and the first one becomes the
  // error text. As this comes before the loop, no iteration is then run.
  if (!bench.messages.messages().empty()) state.SkipWithError(bench.messages.messages()[0].c_str());
  for (auto _ : state) {
    bench.doc->ApplyEffects(nullptr);
    benchmark::DoNotOptimize(bench.doc->m_pImage.get());
  }
  // Reports the size of the finished picture, which shows whether two runs worked on the same
  // output.
  state.counters["width"] = bench.doc->m_nWidth;
  state.counters["height"] = bench.doc->m_nHeight;
}
BENCHMARK(BM_ApplyEffects_EveryEffect)->Unit(benchmark::kMillisecond);

void BM_Stage_Resize(benchmark::State& state) {
  for (auto _ : state) {
    // The arguments are those Resized uses. The result is allocated and freed in each iteration,
    // and both are timed.
    RgbBuffer out =
        ResizePicture(Capture().data(), kWidth, kHeight, kWidth / 2, kHeight / 2, TriangleFilter);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Stage_Resize)->Unit(benchmark::kMillisecond);

// Shows what copying the full-size capture costs by itself, allocation included.
void BM_Stage_Copy(benchmark::State& state) {
  for (auto _ : state) {
    RgbBuffer out = Copy(Capture());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Stage_Copy)->Unit(benchmark::kMillisecond);

void BM_Stage_Sharpen(benchmark::State& state) {
  const RgbBuffer& in = Resized();
  for (auto _ : state) {
    // This copy is timed, unlike the one in InPlace, so the result covers both copying and
    // sharpening.
    RgbBuffer out = Copy(in);
    SharpenRgb(in.data(), out.data(), in.width, in.height, 12);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Stage_Sharpen)->Unit(benchmark::kMillisecond);

// An in-place stage on a fresh copy of the resized picture; the copy is not timed.
template <typename Stage>
void InPlace(benchmark::State& state, const RgbBuffer& in, Stage stage) {
  for (auto _ : state) {
    state.PauseTiming();
    // A new buffer per iteration keeps a stage from working on its own earlier output. It is freed
    // at the end of the loop body, after the timer has been resumed.
    RgbBuffer work = Copy(in);
    state.ResumeTiming();
    stage(work);
    benchmark::DoNotOptimize(work.data());
  }
}

void BM_Stage_AutoLevels(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { AutoLevels(p.data(), p.width, p.height, 0); });
}
void BM_Stage_Gamma(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { ApplyGamma(p.data(), p.width, p.height, 1.8); });
}
void BM_Stage_Grey(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { ConvertToGrey(p.data(), p.width, p.height); });
}
void BM_Stage_Boost(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { ColourBoost(p.data(), p.width, p.height, 30); });
}
void BM_Stage_BrightnessContrast(benchmark::State& state) {
  InPlace(state, Resized(),
          [](RgbBuffer& p) { ApplyBrightnessContrast(p.data(), p.width, p.height, 10, 20); });
}
void BM_Stage_Buttonize(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { Buttonize(p.data(), p.width, p.height); });
}
void BM_Stage_Border(benchmark::State& state) {
  InPlace(state, Resized(), [](RgbBuffer& p) { Border(p.data(), p.width, p.height); });
}
BENCHMARK(BM_Stage_AutoLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Gamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Grey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Boost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_BrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Buttonize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage_Border)->Unit(benchmark::kMillisecond);

void BM_Stage_Shadow(benchmark::State& state) {
  const RgbBuffer& in = Resized();
  for (auto _ : state) {
    // The input stays unchanged and the result is a new picture, so nothing has to be restored
    // between iterations.
    RgbBuffer out = DropShadow(in.data(), in.width, in.height, 0xFFFFFF);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Stage_Shadow)->Unit(benchmark::kMillisecond);

void BM_Stage_ThreeAccents(benchmark::State& state) {
  const std::vector<std::string> paths = ThreeAccents();
  RecordingUserMessages messages;
  // Copied once, so the accents are stamped again and again onto the same picture, in the same
  // places.
  RgbBuffer work = Copy(Resized());
  for (auto _ : state) {
    // Starts again at zero in each iteration; otherwise the accents would move further right every
    // time and leave the picture.
    int i = 0;
    for (const std::string& path : paths)
      StampAccentFiles(work.data(), work.width, work.height, path, 300 + 400 * i++, 300, messages);
    benchmark::DoNotOptimize(work.data());
  }
  // With fewer than three files the time would be too low to compare, so the case is reported as
  // an error.
  if (paths.size() != 3) state.SkipWithError("the generated accents are missing");
}
BENCHMARK(BM_Stage_ThreeAccents)->Unit(benchmark::kMillisecond);

#ifdef QUILLON_BENCH_QT_TEXT
// The two-line caption on the shadowed half-size picture (the document's own
// band step, so the pipeline is run once first and not timed).
void BM_Stage_Caption(benchmark::State& state) {
  BenchDocument bench;
  // This has already rendered the caption once, so the loop times repeated renderings on the same
  // document.
  bench.EveryEffectOn();
  CQuillonCaptureDoc& d = *bench.doc;
  for (auto _ : state) {
    d.RenderCaption(nullptr);
    benchmark::DoNotOptimize(d.m_pImage.get());
  }
  state.counters["height"] = d.m_nHeight;
}
BENCHMARK(BM_Stage_Caption)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace quillon
