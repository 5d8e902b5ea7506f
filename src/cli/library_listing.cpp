// SPDX-License-Identifier: MIT
#include "cli/library_listing.h"

#include <cstdio>

#include "settings/ansi_names.h"
#include "settings/filters_library.h"
#include "settings/presets_library.h"

namespace quillon {

void ReportLoadStatus(const CommandLineServices& services, const LibraryLoadStatus& status) {
  if (!status.message.empty()) PrintError(services, "", status.message);
}

template <class Record>
void PrintRecordNames(std::FILE* out, std::span<const Record> records) {
  for (const Record& r : records) std::fprintf(out, "%s\n", AnsiNameToUtf8(r.name).c_str());
}
template void PrintRecordNames(std::FILE*, std::span<const SettingsPreset>);
template void PrintRecordNames(std::FILE*, std::span<const FilterPreset>);

void PrintSettingRows(std::FILE* out, const CaptureSettings& settings,
                      std::span<const SettingDef* const> rows) {
  for (const SettingDef* row : rows)
    std::fprintf(out, "%s=%s\n", row->Key().c_str(), SettingToText(settings, *row).c_str());
}

}  // namespace quillon
