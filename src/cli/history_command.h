// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "cli/cli_services.h"

namespace CLI {
class App;
}

namespace quillon {

struct HistoryOptions {
  size_t number = 0;  // 1 is the newest capture
  std::string output;
  std::string format;
};

// `quillon history list | show N | export N FILE | pin N | clear`.
void AddHistoryCommand(CLI::App& app, HistoryOptions& options, const CommandLineServices& services,
                       int& status);

// `quillon pin FILE|-`.
void AddPinCommand(CLI::App& app, std::string& path, const CommandLineServices& services,
                   int& status);

// Reads a picture (- for standard input) and pins it; the exit status.
int PinPictureFile(const std::string& path, const CommandLineServices& services);

}  // namespace quillon
