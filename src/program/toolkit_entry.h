// SPDX-License-Identifier: MIT
#pragma once

// What the toolkit module (the window, the screen capture and caption drawing, built
// on Qt's widgets and X11) offers the executable, which loads it only when a command
// needs it: a command-line run that does not start 40 libraries it never uses. The
// module calls the executable's core; it holds none of its own.

#include <memory>

namespace CLI {
class App;
}

namespace quillon {

class TextRasterizer;

// The layout of ToolkitEntry: raised whenever a member is added, removed or changes
// its type, so an executable never calls through a table it does not know.
inline constexpr int kToolkitEntryVersion = 2;

struct ToolkitEntry {
  // kToolkitEntryVersion as the module was built; first, so any version can read it.
  int version;
  // The program's window (no arguments).
  int (*runWindow)(int argc, char** argv);
  // Registers the subcommands that need the toolkit (capture); what it returns keeps
  // their options alive while the command line is parsed and run.
  std::shared_ptr<void> (*addCommands)(CLI::App& app, int& status);
  // Caption drawing for `process --caption`.
  std::unique_ptr<TextRasterizer> (*makeTextRasterizer)();
};

}  // namespace quillon

// The module's one exported function.
extern "C" const quillon::ToolkitEntry* QuillonToolkitEntry();
