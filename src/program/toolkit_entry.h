// SPDX-License-Identifier: MIT
#pragma once

// What the toolkit module (the window, the screen capture and caption drawing, built
// on Qt's widgets and X11) offers the executable, which loads it only when a command
// needs it: a command-line run that does not start 40 libraries it never uses.

#include <memory>

namespace CLI {
class App;
}

namespace quillon {

struct RgbBuffer;
class TextRasterizer;
class ThreadPool;

struct ToolkitEntry {
  // The program's window (no arguments).
  int (*runWindow)(int argc, char** argv);
  // Registers the subcommands that need the toolkit (capture); what it returns keeps
  // their options alive while the command line is parsed and run.
  std::shared_ptr<void> (*addCommands)(CLI::App& app, int& status);
  // Caption drawing for `process --caption`.
  std::unique_ptr<TextRasterizer> (*makeTextRasterizer)();
  // The threads the module's pictures are shared among on the calling thread.
  void (*usePool)(ThreadPool* pool);
  // Pins a picture on the screen (`pin`, `history pin`); the exit status.
  int (*pinPicture)(const RgbBuffer& picture);
};

}  // namespace quillon

// The module's one exported function.
extern "C" const quillon::ToolkitEntry* QuillonToolkitEntry();
