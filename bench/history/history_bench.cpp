// SPDX-License-Identifier: MIT
// What keeping a 3840 x 2160 capture in the history costs: on the capture's
// thread (the copy handed to the writer), and on the writer's thread (the PNG
// and its record written), beside the automatic save of the same picture as
// PNG, which the user would otherwise have to turn on to find it again.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "bench_pictures.h"
#include "document/capture_doc.h"
#include "exchange/export_image.h"
#include "history/capture_history.h"
#include "history/history_keeper.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"

namespace quillon {
namespace {

struct BenchFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("quillon-history-bench-" + std::to_string(::getpid()));
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

const RgbBuffer& Capture() {
  static const RgbBuffer capture = bench::BenchPicture(bench::PictureKind::kPhotoDesktop);
  return capture;
}

RgbBuffer Copy(const RgbBuffer& picture) {
  RgbBuffer copy = RgbBuffer::AllocateForOverwrite(picture.width, picture.height);
  std::memcpy(copy.data(), picture.data(), picture.size());
  return copy;
}

// The capture's thread: KeepCapture returns once the copy is queued.
void BM_KeepCaptureOnTheCaptureThread(benchmark::State& state) {
  BenchFolder folder;
  MemoryProfile profile;
  RecordingUserMessages messages;
  DocumentServices services;
  services.profile = &profile;
  services.messages = &messages;
  CQuillonCaptureDoc doc(services);
  doc.ReplaceSource(Copy(Capture()));
  doc.ApplyEffects(nullptr);
  HistoryKeeper keeper(folder.path.string(), profile);
  for (auto _ : state) {
    keeper.KeepCapture(doc, "full", Rect{0, 0, doc.m_nWidth, doc.m_nHeight});
    state.PauseTiming();
    keeper.Flush();  // the writer's work is not the capture thread's
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeepCaptureOnTheCaptureThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer's thread: one entry written, under the lock, pruned.
void BM_WriteHistoryEntry(benchmark::State& state) {
  BenchFolder folder;
  CaptureHistory history(folder.path.string());
  std::string error;
  for (auto _ : state)
    if (!history.Add(Capture(), HistoryRecord{1, "full", {}, 0, 0, ""}, HistoryLimits{}, error))
      state.SkipWithError(error.c_str());
}
BENCHMARK(BM_WriteHistoryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture saved as the automatic save writes a PNG.
void BM_AutoSavePng(benchmark::State& state) {
  BenchFolder folder;
  std::filesystem::create_directories(folder.path);
  RecordingUserMessages messages;
  const std::string path = (folder.path / "snap1.png").string();
  for (auto _ : state)
    ExportPicture(path, kExportPng24, Capture().data(), Capture().width, Capture().height, 80,
                  messages);
}
BENCHMARK(BM_AutoSavePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillon
