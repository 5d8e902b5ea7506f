// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"
#ifdef QUILLON_WITH_WINDOW
#include "app/quillon_app.h"
#endif

int main(int argc, char** argv) {
#ifdef QUILLON_WITH_WINDOW
  // No arguments: the program's window. Subcommands never start the toolkit.
  if (argc <= 1) return quillon::RunProgramWindow(argc, argv);
#endif
  return quillon::RunCommandLine(argc, argv);
}
