// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillon {

// Replaces the file at `path` with `bytes`: writes a temporary file in the
// same folder, flushes it to disk and renames it over the target, so readers
// see the old file or the new one and a failed write (full disk, read-only
// folder) leaves the old file untouched. Returns the system's reason on
// failure, nothing on success; the temporary file never stays behind.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes);

}  // namespace quillon
