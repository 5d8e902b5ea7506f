// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"

int main(int argc, char** argv) { return quillon::RunCommandLine(argc, argv); }
