// SPDX-License-Identifier: MIT
// Grabbing the whole X screen ($DISPLAY), through shared memory and through
// plain GetImage, and cutting a full-screen capture into the document's
// source picture. run_grab_bench.sh runs it on Xvfb screens of 1920 x 1080
// and 3840 x 2160.
#include <benchmark/benchmark.h>

#include "codecs/dib.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_screen.h"

namespace quillon {
namespace {

void Grab(benchmark::State& state, X11Screen::Method method) {
  X11Connection connection;
  if (!connection.ok()) {
    state.SkipWithError("no X display");
    return;
  }
  X11Screen screen(connection, method);
  for (auto _ : state) {
    ScreenGrab grab = screen.Grab();
    if (!grab.ok()) {
      state.SkipWithError("the grab failed");
      return;
    }
    benchmark::DoNotOptimize(grab.picture.pixels.data());
  }
  state.SetLabel(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) +
                 (screen.UsedSharedMemory() ? " shm" : " getimage"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(screen.Width()) *
                          screen.Height() * 4);
}

void BM_GrabSharedMemory(benchmark::State& state) { Grab(state, X11Screen::Method::kAuto); }
void BM_GrabGetImage(benchmark::State& state) { Grab(state, X11Screen::Method::kGetImage); }

// The grab and the conversion a full-screen capture does before the pipeline.
void BM_GrabToSource(benchmark::State& state) {
  X11Connection connection;
  if (!connection.ok()) {
    state.SkipWithError("no X display");
    return;
  }
  X11Screen screen(connection);
  for (auto _ : state) {
    ScreenGrab grab = screen.Grab();
    RgbBuffer source = BitmapToRgb(grab.picture);
    benchmark::DoNotOptimize(source.data());
  }
}

BENCHMARK(BM_GrabSharedMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GrabGetImage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GrabToSource)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace quillon
