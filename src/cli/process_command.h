// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_services.h"

namespace CLI {
class App;
}

namespace quillon {

struct ProcessOptions {
  std::vector<std::string> inputs;
  std::string output;  // -o: the one output file
  std::string outdir;  // --outdir; neither: the current folder
  std::string format;  // empty: from -o's extension, else png
  std::string preset;  // a presets.lib name
  std::string filter;  // a filters.lib name
  std::vector<std::string> sets;
  std::string caption;
  std::vector<std::string> accents;  // NAME@X,Y
  std::vector<std::string> annotations;  // --annotate ANNOTATION
  std::optional<std::string> redactText;  // --redact-text KINDS
  std::vector<std::string> redactMatch;  // --redact-match REGEX
  unsigned jobs = 0;                 // 0: QUILLON_THREADS, else the usable cores
};

// `quillon process INPUT… [-o FILE | --outdir DIR] [--format F] [--preset NAME]
// [--filter NAME] [--set SECTION/VALUE=X]… [--caption TEXT] [--accent NAME@X,Y]…
// [--annotate ANNOTATION]… [--redact-text KINDS] [--redact-match REGEX]… [-j N]`.
void AddProcessCommand(CLI::App& app, ProcessOptions& options, const CommandLineServices& services,
                       int& status);

// Runs the window's pipeline on each input and exports the result; returns the
// exit status (1 when any input failed; the others still run).
int RunProcess(const ProcessOptions& options, const CommandLineServices& services);

}  // namespace quillon
