// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace quillon {

struct CaptureOptions {
  std::string kind;  // full, monitor, last, region, window
  int delay = -1;    // milliseconds; negative: the saved "Wait"
  std::string output;
  std::string format;  // an export format name; only with an output
  bool clipboard = false;
};

// `quillon capture full|monitor|last|region|window [--delay MS] [-o FILE|-] [--format F]
// [--clipboard]`.
// Without -o, --format, --clipboard and --delay a running program of this
// user does the capture, with its settings, pipeline and automatic saving,
// as with its own hot key; otherwise, and where none runs, this process does.
void AddCaptureCommand(CLI::App& app, CaptureOptions& options, int& status);

// The message that asks a running program for a capture ("capture region").
inline constexpr const char* kCaptureMessage = "capture";
// The capture command a kind names ("region" is 32771); 0 for no kind.
int CaptureKindCommand(std::string_view kind);

}  // namespace quillon
