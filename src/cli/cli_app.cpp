// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include "cli/capture_command.h"
#include "cli/convert_command.h"

namespace quillon {

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Quillon: screen capture and picture touch-up", "quillon"};
  app.set_version_flag("--version", std::string("quillon ") + QUILLON_VERSION);
  app.require_subcommand(0, 1);

  int status = 0;
  ConvertOptions convert;
  AddConvertCommand(app, convert, status);
  CaptureOptions capture;
  AddCaptureCommand(app, capture, status);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (app.get_subcommands().empty()) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  return status;
}

}  // namespace quillon
