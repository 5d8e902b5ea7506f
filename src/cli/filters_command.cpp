// SPDX-License-Identifier: MIT
#include "cli/filters_command.h"

#include <CLI/CLI.hpp>

#include "cli/cli_texts.h"
#include "library/filters_library.h"

namespace quillon {

namespace {

// Lists or shows filter presets from a library file, the one given by --file or else the program's
// own. Each action loads the library afresh and leaves the printing and the exit status to the
// shared record helpers. The parser callbacks store that status for the caller.
int List(const LibraryCommandOptions& o, const CommandLineServices& services) {
  FiltersLibraryLoad load = LoadFiltersLibrary(o.file.empty() ? services.filtersReadPath : o.file);
  return ListRecords<FilterPreset>(services, load, load.presets);
}

int Show(const LibraryCommandOptions& o, const CommandLineServices& services) {
  const std::string path = o.file.empty() ? services.filtersReadPath : o.file;
  FiltersLibraryLoad load = LoadFiltersLibrary(path);
  return ShowRecord(services, path, load, o.name, FindFilterPreset(load.presets, o.name),
                    &ApplyFilterPreset, FilterPresetSettingRows());
}

}  // namespace

void AddFiltersCommand(CLI::App& app, LibraryCommandOptions& o,
                       const CommandLineServices& services, int& status) {
  CLI::App* cmd = app.add_subcommand("filters", cli_texts::kFiltersDescription);
  cmd->require_subcommand(1);
  // The option is registered here and on both subcommands, bound to the same string, so "filters
  // --file F list" and "filters list --file F" mean the same.
  cmd->add_option("--file", o.file, cli_texts::kFileHelp);
  CLI::App* list = cmd->add_subcommand("list", "List the filter presets' names in order");
  list->add_option("--file", o.file, cli_texts::kFileHelp);
  list->callback([&] { status = List(o, services); });
  CLI::App* show = cmd->add_subcommand("show", "Show the ten values of a filter preset");
  show->add_option("NAME", o.name, "The filter preset's name (the first of that name)")->required();
  show->add_option("--file", o.file, cli_texts::kFileHelp);
  // Runs during parsing, so it relies on the caller's options still being alive.
  show->callback([&] { status = Show(o, services); });
}

}  // namespace quillon
