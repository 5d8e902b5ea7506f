// SPDX-License-Identifier: MIT
#include <memory>

#include "cli/cli_app.h"
#include "library/filters_library.h"
#include "library/library_file.h"
#include "library/presets_library.h"
#include "platform/program_folder.h"
#include "shell/app/quillon_app.h"
#include "shell/capture/capture_command.h"
#include "shell/qt/pictures_folder.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_text_rasterizer.h"

int main(int argc, char** argv) {
  using namespace quillon;
  // No arguments: the program's window. Subcommands never start the toolkit
  // unless they draw text or grab the screen.
  if (argc <= 1) return RunProgramWindow(argc, argv);
  CommandLineServices services;
  services.openProfile = [] { return std::make_unique<QSettingsProfile>(); };
  services.makeTextRasterizer = [] { return std::make_unique<QtTextRasterizer>(); };
  const ProgramPlaces places = CurrentProgramPlaces();
  services.autoSaveFolder = DefaultAutoSaveFolder(places);
  services.presetsReadPath = LibraryFileReadPath(kPresetsLibraryName);
  services.presetsSavePath = LibraryFileSavePath(kPresetsLibraryName);
  services.filtersReadPath = LibraryFileReadPath(kFiltersLibraryName);
  services.accentFolders = AccentFolders(places);
  CaptureOptions capture;
  services.addToolkitCommands = [&capture](CLI::App& app, int& status) {
    AddCaptureCommand(app, capture, status);
  };
  return RunCommandLine(argc, argv, services);
}
