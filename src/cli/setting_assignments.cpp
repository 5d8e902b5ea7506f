// SPDX-License-Identifier: MIT
#include "cli/setting_assignments.h"

#include "cli/cli_texts.h"

namespace quillon {

// Splits each text at its first equals sign, looks the left part up as a setting and stores the
// rest. The first failure ends the loop, and nothing here undoes the assignments before it.
std::optional<std::string> ApplySettingAssignments(CaptureSettings& settings,
                                                   const std::vector<std::string>& assignments) {
  for (const std::string& text : assignments) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return text + ": " + cli_texts::kNotAnAssignment;
    const std::string key = text.substr(0, equals);
    const SettingDef* def = FindSetting(key);
    if (!def) return key + ": " + cli_texts::kUnknownSetting;
    // "A=B=C" hands on "B=C", and "A=" an empty value.
    if (auto error = SetSettingFromText(settings, *def, std::string_view(text).substr(equals + 1)))
      return *error;
  }
  return std::nullopt;
}

}  // namespace quillon
