// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/cli_services.h"
#include "document/capture_settings.h"
#include "library/library_file.h"

namespace quillon {

// The options the presets and filters subcommands share.
struct LibraryCommandOptions {
  std::string file;  // --file; empty: the program's own library
  std::string name;
  std::vector<std::string> sets;
};

// Tells a damaged library's message (it still lists what could be read).
void ReportLoadStatus(const CommandLineServices& services, const LibraryLoadStatus& status);

// "list": tells a damaged library's message, then prints each record's name as
// UTF-8, one a line. Fails when the library was damaged.
template <class Record>
int ListRecords(const CommandLineServices& services, const LibraryLoadStatus& status,
                std::span<const Record> records);

// "show": tells a damaged library's message, then prints the values `record`
// sets over the default settings, or that the library at `path` has no record
// of that name (`record` null).
template <class Record>
int ShowRecord(const CommandLineServices& services, const std::string& path,
               const LibraryLoadStatus& status, const std::string& name, const Record* record,
               void (*apply)(const Record&, CaptureSettings&),
               std::span<const SettingDef* const> rows);

// "Section/Value=X" for each row, as the settings hold it.
void PrintSettingRows(std::FILE* out, const CaptureSettings& settings,
                      std::span<const SettingDef* const> rows);

}  // namespace quillon
