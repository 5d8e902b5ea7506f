// SPDX-License-Identifier: MIT
// The toolkit module: the shell's entry points behind one table.
#include <memory>

#include "shell/app/capture_subcommand.h"
#include "shell/app/quillon_app.h"
#include "shell/qt/qt_text_rasterizer.h"
#include "toolkit_entry.h"

namespace quillon {
namespace {

// Gathers the window, the capture subcommand and the text rasterizer into one constant table and
// exports its address. The capture options are shared with the caller because the registered
// callback refers to them after AddToolkitCommands returns.
std::shared_ptr<void> AddToolkitCommands(CLI::App& app, int& status) {
  auto capture = std::make_shared<CaptureOptions>();
  AddCaptureCommand(app, *capture, status);
  return capture;
}

std::unique_ptr<TextRasterizer> MakeTextRasterizer() {
  return std::make_unique<QtTextRasterizer>();
}

constexpr ToolkitEntry kEntry{kToolkitEntryVersion, &RunProgramWindow, &AddToolkitCommands,
                              &MakeTextRasterizer};

}  // namespace
}  // namespace quillon

// C linkage keeps the name unmangled for dlsym.
extern "C" __attribute__((visibility("default"))) const quillon::ToolkitEntry*
QuillonToolkitEntry() {
  return &quillon::kEntry;
}
