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

}  // namespace quillon
