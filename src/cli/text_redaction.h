// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/sensitive_text.h"

namespace quillon {

// What --redact-text and --redact-match ask for: the finder, or the error
// line that names the part that cannot be read.
std::optional<std::string> MakeRedactionFinder(const std::optional<std::string>& kinds,
                                               const std::vector<std::string>& patterns,
                                               std::unique_ptr<SensitiveFinder>& finder);

// "hid 3 pieces of text: 1 email, 2 key" (never the text itself).
std::string HiddenSummary(const std::vector<SensitiveFind>& found);

}  // namespace quillon
