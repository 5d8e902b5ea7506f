// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quillon {

struct ConvertOptions {
  std::string input;
  std::string output;
};

// `quillon convert IN OUT`: reads any readable picture and writes it.
void AddConvertCommand(CLI::App& app, ConvertOptions& options, int& status);

// Runs the conversion; returns the process exit status (0, or 1 with one line on stderr).
int RunConvert(const ConvertOptions& options);

}  // namespace quillon
