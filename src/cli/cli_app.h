// SPDX-License-Identifier: MIT
#pragma once

#include "cli/cli_services.h"

namespace quillon {

// Parses the command line and runs the chosen subcommand; returns the exit
// status (0, 1 for a failed input, 2 for bad usage).
int RunCommandLine(int argc, char** argv, const CommandLineServices& services);

}  // namespace quillon
