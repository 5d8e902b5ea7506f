// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// Parses the command line and runs the chosen subcommand; returns the exit
// status (2 for bad usage).
int RunCommandLine(int argc, char** argv);

}  // namespace quillon
