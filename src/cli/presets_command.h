// SPDX-License-Identifier: MIT
#pragma once

#include "cli/library_listing.h"

namespace CLI {
class App;
}

namespace quillon {

// `quillon presets list | show NAME | add NAME [--set …]… | delete NAME`.
void AddPresetsCommand(CLI::App& app, LibraryCommandOptions& options,
                       const CommandLineServices& services, int& status);

}  // namespace quillon
