// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/cli_services.h"

namespace CLI {
class App;
}

namespace quillon {

class TextReader;

struct TextOptions {
  std::string input;
  bool boxes = false;  // one word a line with its box, instead of the lines
};

// `quillon text PICTURE [--boxes]`.
void AddTextCommand(CLI::App& app, TextOptions& options, const CommandLineServices& services,
                    int& status);

// Prints the text read from the picture; returns the exit status.
int RunText(const TextOptions& options, const CommandLineServices& services);

// Loads the reader's language data; false, with the error line said, when some is missing.
bool OpenTextReader(TextReader& reader, const CommandLineServices& services);

}  // namespace quillon
