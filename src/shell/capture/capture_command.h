// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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
void AddCaptureCommand(CLI::App& app, CaptureOptions& options, int& status);

}  // namespace quillon
