// SPDX-License-Identifier: MIT
#include <memory>
#include <string_view>

#include "cli/cli_app.h"
#include "codecs/parallel_bands.h"
#include "history/capture_history.h"
#include "library/filters_library.h"
#include "library/library_file.h"
#include "library/presets_library.h"
#include "platform/program_folder.h"
#include "platform/text_rasterizer.h"
#include "platform/thread_count.h"
#include "platform/thread_pool.h"
#include "shell/qt/pictures_folder.h"
#include "shell/qt/qsettings_profile.h"
#include "toolkit_loader.h"

namespace {

// Whether the command line may name a subcommand of the toolkit, or list them all.
bool NeedsToolkitCommands(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
    if (!arg.starts_with('-')) return arg == "capture";
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillon;
  // The window's toolkit (Qt's widgets, X11) is loaded only by what needs it: the
  // window, the capture subcommand and caption drawing. Every other subcommand starts
  // with the core and Qt's core library alone.
  ToolkitModule toolkit;
  if (argc <= 1) {
    const ToolkitEntry* entry = toolkit.Get();
    return entry ? entry->runWindow(argc, argv) : kExitFailed;
  }
  // A subcommand's picture is shared among the usable cores in row bands
  // (QUILLON_THREADS sets their number; `process -j` and `convert -j` set their own);
  // the toolkit module runs on this core and so on this pool too.
  ThreadPool pool(ThreadCount());
  ScopedThreadPool usePool(&pool);
  CommandLineServices services;
  services.openProfile = [] { return std::make_unique<QSettingsProfile>(); };
  services.makeTextRasterizer = [&]() -> std::unique_ptr<TextRasterizer> {
    const ToolkitEntry* entry = toolkit.Get();
    return entry ? entry->makeTextRasterizer() : nullptr;
  };
  const ProgramPlaces places = CurrentProgramPlaces();
  services.autoSaveFolder = DefaultAutoSaveFolder(places);
  services.presetsReadPath = LibraryFileReadPath(kPresetsLibraryName);
  services.presetsSavePath = LibraryFileSavePath(kPresetsLibraryName);
  services.filtersReadPath = LibraryFileReadPath(kFiltersLibraryName);
  services.accentFolders = AccentFolders(places);
  services.historyFolder = HistoryFolder(places.userFolder);
  services.pinPicture = [&](const RgbBuffer& picture) {
    const ToolkitEntry* entry = toolkit.Get();
    return entry ? entry->pinPicture(picture) : kExitFailed;
  };
  std::shared_ptr<void> toolkitOptions;
  if (NeedsToolkitCommands(argc, argv)) {
    services.addToolkitCommands = [&](CLI::App& app, int& status) {
      if (const ToolkitEntry* entry = toolkit.Get()) toolkitOptions = entry->addCommands(app, status);
    };
  }
  return RunCommandLine(argc, argv, services);
}
