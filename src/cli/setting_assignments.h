// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/capture_settings.h"

namespace quillon {

// Applies "Section/Value=X" to the settings through the settings table, in
// order. Returns the first error (naming the key), or nothing.
std::optional<std::string> ApplySettingAssignments(CaptureSettings& settings,
                                                   const std::vector<std::string>& assignments);

}  // namespace quillon
