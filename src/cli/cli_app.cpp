// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <new>
#include <sstream>

#include "cli/cli_texts.h"
#include "cli/convert_command.h"
#include "cli/filters_command.h"
#include "cli/presets_command.h"
#include "cli/process_command.h"
#include "platform/user_messages.h"

namespace quillon {

int RunCommandLine(int argc, char** argv, const CommandLineServices& services) {
  CLI::App app{cli_texts::kProgramDescription, "quillon"};
  app.footer(cli_texts::kProgramFooter);
  app.set_version_flag("--version", std::string("quillon ") + QUILLON_VERSION);
  app.require_subcommand(0, 1);
  // Bad usage is one line as every other error, then where to look.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string("quillon: ") + e.what() + "\n" + cli_texts::kSeeHelp + "\n";
  });

  int status = kExitOk;
  ConvertOptions convert;
  AddConvertCommand(app, convert, services, status);
  ProcessOptions process;
  AddProcessCommand(app, process, services, status);
  LibraryCommandOptions presets;
  AddPresetsCommand(app, presets, services, status);
  LibraryCommandOptions filters;
  AddFiltersCommand(app, filters, services, status);
  if (services.addToolkitCommands) services.addToolkitCommands(app, status);

  // A first word that names no subcommand is bad usage, with --help too
  // (which would otherwise print the program's help as if all were well).
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.starts_with('-')) continue;
    const std::vector<CLI::App*> subcommands = app.get_subcommands({});
    if (std::any_of(subcommands.begin(), subcommands.end(),
                    [&](const CLI::App* sub) { return sub->check_name(word); }))
      break;
    std::string known;
    for (const CLI::App* sub : subcommands) known += (known.empty() ? "" : ", ") + sub->get_name();
    PrintError(services, word, cli_texts::kUnknownSubcommand + known + ")");
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the places that report it themselves: one line, never an abort.
    PrintError(services, "", UserMessages::kOutOfMemoryText);
    return kExitFailed;
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(e, out, err);
    std::fputs(out.str().c_str(), services.out);
    std::fputs(err.str().c_str(), services.err);
    return code == 0 ? kExitOk : kExitUsage;
  }
  if (app.get_subcommands().empty()) {
    std::fputs(app.help().c_str(), services.out);
    return kExitOk;
  }
  return status;
}

}  // namespace quillon
