// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// Diagnostic lines for developers: written to standard error only when the
// environment variable QUILLON_DEBUG is set, otherwise dropped.
void DebugOutput(const std::string& line);

}  // namespace quillon
