// SPDX-License-Identifier: MIT
#include "cli/presets_command.h"

#include <CLI/CLI.hpp>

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
  return ShowRecord(services, path, load, o.name, FindPreset(load.presets, o.name), &ApplyPreset,
                    PresetSettingRows());
}

// Loads the library for a change; a damaged file is refused, since writing it
// back would drop the records after the damage.
std::optional<PresetsLibraryLoad> LoadForChange(const std::string& path,
                                                const CommandLineServices& services) {
  PresetsLibraryLoad load = LoadPresetsLibrary(path);
  if (!load.message.empty()) {
    ReportLoadStatus(services, load);
    PrintError(services, path, cli_texts::kLibraryDamagedRefused);
    return std::nullopt;
  }
  return load;
}

int Save(const std::string& path, const std::vector<SettingsPreset>& presets,
         const CommandLineServices& services) {
  if (auto error = SavePresetsLibrary(path, presets)) {
    PrintError(services, "", *error);
    return kExitFailed;
  }
  return kExitOk;
}

int Add(const LibraryCommandOptions& o, const CommandLineServices& services) {
  const std::optional<std::string> name = Utf8ToAnsiName(o.name);
  if (!name) {
    PrintError(services, o.name, library_texts::kNameNotInCodePage);
    return kExitUsage;
  }
  CaptureSettings settings;
  LoadSettings(settings, *services.openProfile(), services.autoSaveFolder);
  if (auto error = ApplySettingAssignments(settings, o.sets)) {
    PrintError(services, "", *error);
    return kExitUsage;
  }
  const std::string readPath = ReadPath(o, services);
  const std::string savePath = SavePath(o, services);
  auto load = LoadForChange(readPath, services);
  if (!load) return kExitFailed;
  load->presets.push_back(PresetFromSettings(settings, *name));
  return Save(savePath, load->presets, services);
}

int Delete(const LibraryCommandOptions& o, const CommandLineServices& services) {
  const std::string readPath = ReadPath(o, services);
  const std::string savePath = SavePath(o, services);
  auto load = LoadForChange(readPath, services);
  if (!load) return kExitFailed;
  const SettingsPreset* preset = FindPreset(load->presets, o.name);
  if (!preset) {
    PrintError(services, o.name, std::string(cli_texts::kNoSuchPreset) + " " + readPath);
    return kExitFailed;
  }
  load->presets.erase(load->presets.begin() + (preset - load->presets.data()));
  return Save(savePath, load->presets, services);
}

}  // namespace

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
  add->add_option("--set", o.sets, cli_texts::kSetHelp)->allow_extra_args(false);
  file(add);
  add->callback([&] { status = Add(o, services); });

  CLI::App* del = cmd->add_subcommand("delete", "Delete the first preset of a name");
  del->add_option("NAME", o.name, "The preset's name")->required();
  file(del);
  del->callback([&] { status = Delete(o, services); });
}

}  // namespace quillon
