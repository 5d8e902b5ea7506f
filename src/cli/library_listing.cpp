// SPDX-License-Identifier: MIT
#include "cli/library_listing.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "library/ansi_names.h"
#include "library/filters_library.h"
#include "library/presets_library.h"

namespace quillon {

// Prints what the preset and filter subcommands read from their libraries. Both templates take
// records that the caller has already loaded and start by passing the load message to
// ReportLoadStatus, so a damaged file is mentioned before any result. Names and values go to
// services.out, while messages go through PrintError. ShowRecord builds a full settings object
// around one record and hands it to PrintSettingRows.
void ReportLoadStatus(const CommandLineServices& services, const LibraryLoadStatus& status) {
  if (!status.message.empty()) PrintError(services, "", status.message);
}

template <class Record>
int ListRecords(const CommandLineServices& services, const LibraryLoadStatus& status,
                std::span<const Record> records) {
  ReportLoadStatus(services, status);
  for (const Record& r : records)
    std::fprintf(services.out, "%s\n", AnsiNameToUtf8(r.name).c_str());
  return status.message.empty() ? kExitOk : kExitFailed;
}
// The template bodies live in this .cpp, so callers elsewhere link against these explicit
// instantiations. A further record type needs its own pair.
template int ListRecords(const CommandLineServices&, const LibraryLoadStatus&,
                         std::span<const SettingsPreset>);
template int ListRecords(const CommandLineServices&, const LibraryLoadStatus&,
                         std::span<const FilterPreset>);

template <class Record>
int ShowRecord(const CommandLineServices& services, const std::string& path,
               const LibraryLoadStatus& status, const std::string& name, const Record* record,
               void (*apply)(const Record&, CaptureSettings&),
               std::span<const SettingDef* const> rows) {
  ReportLoadStatus(services, status);
  // A file left unread holds no answer: its message is the whole of it.
  if (status.refused) return kExitFailed;
  if (!record) {
    PrintError(services, name, std::string(cli_texts::kNoSuchPreset) + " " + path);
    return kExitFailed;
  }
  // The record goes on top of the defaults, not the user's saved settings, so the output is the
  // same whatever the profile holds. The order matters: defaults applied last would overwrite the
  // record.
  CaptureSettings settings;
  ApplyDefaultSettings(settings, services.autoSaveFolder);
  apply(*record, settings);
  PrintSettingRows(services.out, settings, rows);
  // A record that was found counts as success even when the library had a message, unlike
  // ListRecords.
  return kExitOk;
}
template int ShowRecord(const CommandLineServices&, const std::string&, const LibraryLoadStatus&,
                        const std::string&, const SettingsPreset*,
                        void (*)(const SettingsPreset&, CaptureSettings&),
                        std::span<const SettingDef* const>);
template int ShowRecord(const CommandLineServices&, const std::string&, const LibraryLoadStatus&,
                        const std::string&, const FilterPreset*,
                        void (*)(const FilterPreset&, CaptureSettings&),
                        std::span<const SettingDef* const>);

void PrintSettingRows(std::FILE* out, const CaptureSettings& settings,
                      std::span<const SettingDef* const> rows) {
  for (const SettingDef* row : rows)
    std::fprintf(out, "%s=%s\n", row->Key().c_str(), SettingToText(settings, *row).c_str());
}

}  // namespace quillon
