// SPDX-License-Identifier: MIT
#include <memory>

#include "cli/cli_app.h"
#include "codecs/parallel_bands.h"
#include "library/filters_library.h"
#include "library/library_file.h"
#include "library/presets_library.h"
#include "platform/program_folder.h"
#include "platform/thread_pool.h"
#include "shell/app/quillon_app.h"
#include "shell/capture/capture_command.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_text_rasterizer.h"

int main(int argc, char** argv) {
  using namespace quillon;
  // No arguments: the program's window. Subcommands never start the toolkit
  // unless they draw text or grab the screen.
  if (argc <= 1) return RunProgramWindow(argc, argv);
  // A subcommand's picture is shared among every core in row bands (`process -j`
  // sets its own).
  ThreadPool pool(CoreCount());
  ScopedThreadPool usePool(&pool);
  CommandLineServices services;
  services.openProfile = [] { return std::make_unique<QSettingsProfile>(); };
  services.makeTextRasterizer = [] { return std::make_unique<QtTextRasterizer>(); };
  services.programFolder = ProgramFolder();
  services.presetsReadPath = LibraryFileReadPath(kPresetsLibraryName);
  services.presetsSavePath = LibraryFileSavePath(kPresetsLibraryName);
  services.filtersReadPath = LibraryFileReadPath(kFiltersLibraryName);
  services.accentFolders = AccentFolders();
  CaptureOptions capture;
  services.addToolkitCommands = [&capture](CLI::App& app, int& status) {
    AddCaptureCommand(app, capture, status);
  };
  return RunCommandLine(argc, argv, services);
}
