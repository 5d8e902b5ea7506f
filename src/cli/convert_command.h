// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/cli_services.h"

namespace CLI {
class App;
}

namespace quillon {

struct ConvertOptions {
  std::string input;
  std::string output;
  std::string format;  // empty: from the output's extension
  int quality = -1;    // JPEG quality; -1: the saved "Settings"/"JPG"
  unsigned jobs = 0;   // threads; 0: QUILLON_THREADS, else the usable cores
};

// `quillon convert IN OUT [--format F] [--quality N] [-j N]`.
void AddConvertCommand(CLI::App& app, ConvertOptions& options, const CommandLineServices& services,
                       int& status);

// Reads any readable picture and writes it in any export format; returns the
// exit status (with one line on the error stream on failure).
int RunConvert(const ConvertOptions& options, const CommandLineServices& services);

}  // namespace quillon
