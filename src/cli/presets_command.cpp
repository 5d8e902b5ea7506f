// SPDX-License-Identifier: MIT
#include "cli/presets_command.h"

#include <CLI/CLI.hpp>
#include <functional>

#include "cli/cli_texts.h"
#include "cli/setting_assignments.h"
#include "library/ansi_names.h"
#include "library/library_texts.h"
#include "library/presets_library.h"
#include "platform/profile.h"

namespace quillon {

namespace {

// --file, or the program's own library.
std::string ReadPath(const LibraryCommandOptions& o, const CommandLineServices& services) {
  return o.file.empty() ? services.presetsReadPath : o.file;
}
std::string SavePath(const LibraryCommandOptions& o, const CommandLineServices& services) {
  // Without --file the read and save paths come from separate services fields and may differ; with
  // --file both are that one file.
  return o.file.empty() ? services.presetsSavePath : o.file;
}

int List(const LibraryCommandOptions& o, const CommandLineServices& services) {
  const std::string path = ReadPath(o, services);
  PresetsLibraryLoad load = LoadPresetsLibrary(path);
  return ListRecords<SettingsPreset>(services, load, load.presets);
}

int Show(const LibraryCommandOptions& o, const CommandLineServices& services) {
  const std::string path = ReadPath(o, services);
  PresetsLibraryLoad load = LoadPresetsLibrary(path);
  // FindPreset gives a pointer into load.presets, or null, so load has to stay alive until
  // ShowRecord returns.
  return ShowRecord(services, path, load, o.name, FindPreset(load.presets, o.name), &ApplyPreset,
                    PresetSettingRows());
}

// Changes the library under its lock with `change`, which edits the latest
// presets and returns the exit status (kExitOk writes the file). A damaged or
// unreadable file is refused, since writing it back would drop what could not be read.
int Change(const LibraryCommandOptions& o, const CommandLineServices& services,
           const std::function<int(std::vector<SettingsPreset>&, const std::string&)>& change) {
  const std::string readPath = ReadPath(o, services);
  const std::string savePath = SavePath(o, services);
  int status = kExitOk;
  const auto error = ChangePresetsLibrary(readPath, savePath, [&](PresetsLibraryLoad& load) {
    // This is stricter than Show, which goes on with a damaged library unless it was refused: here
    // any message at all stops the change.
    if (!load.message.empty()) {
      ReportLoadStatus(services, load);
      PrintError(services, readPath, cli_texts::kLibraryDamagedRefused);
      status = kExitFailed;
      return false;
    }
    // The status is kept outside the lambda because the callback can only answer whether to write.
    // A change that fails returns false and its own exit status still reaches the caller.
    status = change(load.presets, readPath);
    return status == kExitOk;
  });
  // An error from the library step itself outranks status, which may already be kExitOk when the
  // write fails.
  if (error) {
    PrintError(services, "", *error);
    return kExitFailed;
  }
  return status;
}

int Add(const LibraryCommandOptions& o, const CommandLineServices& services) {
  // The library keeps names in the ANSI code page, so a name that cannot be converted is a usage
  // error, found before the library is touched.
  const std::optional<std::string> name = Utf8ToAnsiName(o.name);
  if (!name) {
    PrintError(services, o.name, library_texts::kNameNotInCodePage);
    return kExitUsage;
  }
  CaptureSettings settings;
  // The saved settings come first and each --set changes them, so the preset is a snapshot of
  // both. The profile is only loaded from here; the assignments change the local copy.
  LoadSettings(settings, *services.openProfile(), services.autoSaveFolder);
  if (auto error = ApplySettingAssignments(settings, o.sets)) {
    PrintError(services, "", *error);
    return kExitUsage;
  }
  // The preset is finished before Change is called, which leaves only the append to do under the
  // library's lock.
  SettingsPreset preset = PresetFromSettings(settings, *name);
  return Change(o, services, [&](std::vector<SettingsPreset>& presets, const std::string&) {
    // No check for an existing name is made. As lookups take the first match, an older preset of
    // the same name remains the one that show and delete find.
    presets.push_back(preset);
    return kExitOk;
  });
}

int Delete(const LibraryCommandOptions& o, const CommandLineServices& services) {
  return Change(o, services, [&](std::vector<SettingsPreset>& presets, const std::string& path) {
    const SettingsPreset* preset = FindPreset(presets, o.name);
    if (!preset) {
      PrintError(services, o.name, std::string(cli_texts::kNoSuchPreset) + " " + path);
      return kExitFailed;
    }
    // The pointer is turned into an index to get an iterator: for the third preset the difference
    // is 2, so begin() + 2 is erased. The pointer must not be used after this.
    presets.erase(presets.begin() + (preset - presets.data()));
    return kExitOk;
  });
}

}  // namespace

// The callbacks run while the command line is parsed and hold references to o, services and
// status, so all three must outlive that parse. The subcommands share o, which works because
// exactly one of them is required.
void AddPresetsCommand(CLI::App& app, LibraryCommandOptions& o,
                       const CommandLineServices& services, int& status) {
  CLI::App* cmd = app.add_subcommand("presets", cli_texts::kPresetsDescription);
  cmd->require_subcommand(1);
  cmd->add_option("--file", o.file, cli_texts::kFileHelp);
  // --file is accepted before or after the action word.
  auto file = [&o](CLI::App* sub) { sub->add_option("--file", o.file, cli_texts::kFileHelp); };

  CLI::App* list = cmd->add_subcommand("list", "List the presets' names in order");
  file(list);
  list->callback([&] { status = List(o, services); });

  CLI::App* show = cmd->add_subcommand("show", "Show the settings a preset carries");
  show->add_option("NAME", o.name, "The preset's name (the first of that name)")->required();
  file(show);
  show->callback([&] { status = Show(o, services); });

  CLI::App* add = cmd->add_subcommand(
      "add", "Add a preset of the saved settings, changed by each --set, at the end");
  add->add_option("NAME", o.name, "The new preset's name (need not be unique)")->required();
  // Each --set takes a single value; otherwise the list option would also swallow a NAME written
  // after it.
  add->add_option("--set", o.sets, cli_texts::kSetHelp)->allow_extra_args(false);
  file(add);
  add->callback([&] { status = Add(o, services); });

  CLI::App* del = cmd->add_subcommand("delete", "Delete the first preset of a name");
  del->add_option("NAME", o.name, "The preset's name")->required();
  file(del);
  del->callback([&] { status = Delete(o, services); });
}

}  // namespace quillon
