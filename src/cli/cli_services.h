// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillon {

class Profile;
struct RgbBuffer;
class TextRasterizer;

// What the command line needs from its surroundings: the executable gives the
// user's real profile and files, tests give their own.
struct CommandLineServices {
  // The user's saved settings; only ever read.
  std::function<std::unique_ptr<Profile>()> openProfile;
  // Draws caption text; called at most once, and only when a caption is asked
  // for (so other subcommands never start the GUI toolkit). May be empty.
  std::function<std::unique_ptr<TextRasterizer>()> makeTextRasterizer;
  // The folder of the default automatic-save name "snap1.bmp".
  std::string autoSaveFolder;
  // presets.lib and filters.lib: where they are read and where they are saved.
  std::string presetsReadPath;
  std::string presetsSavePath;
  std::string filtersReadPath;
  // The capture history's folder.
  std::string historyFolder;
  // Pins a picture on the screen (in the running program when there is one)
  // and returns the exit status; loads the window toolkit. May be empty.
  std::function<int(const RgbBuffer& picture)> pinPicture;
  // Folders searched, in order, for an accent given by name.
  std::vector<std::string> accentFolders;
  // Registers subcommands that need the window toolkit (capture); empty in
  // builds without it.
  std::function<void(CLI::App& app, int& status)> addToolkitCommands;
  // Standard input and output: "-" as a picture reads and writes them.
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// The exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an input or a file operation failed
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// One error line on the error stream: "quillon: SUBJECT: TEXT" (no subject
// when it is empty).
void PrintError(const CommandLineServices& services, const std::string& subject,
                const std::string& text);

}  // namespace quillon
