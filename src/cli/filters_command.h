// SPDX-License-Identifier: MIT
#pragma once

#include "cli/library_listing.h"

namespace CLI {
class App;
}

namespace quillon {

// `quillon filters list | show NAME`.
void AddFiltersCommand(CLI::App& app, LibraryCommandOptions& options,
                       const CommandLineServices& services, int& status);

}  // namespace quillon
