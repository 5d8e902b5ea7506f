// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/cli_services.h"
#include "document/capture_settings.h"
#include "settings/library_file.h"

namespace quillon {

// The options the presets and filters subcommands share.
struct LibraryCommandOptions {
  std::string file;  // --file; empty: the program's own library
  std::string name;
  std::vector<std::string> sets;
};

// Tells a damaged library's message (it still lists what could be read).
void ReportLoadStatus(const CommandLineServices& services, const LibraryLoadStatus& status);

// Each record's name as UTF-8, one a line.
template <class Record>
void PrintRecordNames(std::FILE* out, std::span<const Record> records);

// "Section/Value=X" for each row, as the settings hold it.
void PrintSettingRows(std::FILE* out, const CaptureSettings& settings,
                      std::span<const SettingDef* const> rows);

}  // namespace quillon
