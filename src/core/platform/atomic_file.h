// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quillon {

// Runs `write` on a temporary file beside `path`, flushes it to disk and
// renames it over `path` only when `write` succeeded, so readers see the old
// file or the new one and a failed write never leaves a partial file, a
// temporary file, nor destroys the file that was there. An existing file's
// permissions are kept; a symbolic link stays a link and the file it points to
// is replaced. An existing file the user may not write, or a folder where no
// temporary file can be made, gets `write` on `path` itself, which fails as
// writing it would. Returns nothing on success; an empty text when `write`
// returned false (it reports its own error); otherwise the system's reason.
std::optional<std::string> ReplaceFileWith(const std::string& path,
                                           const std::function<bool(const std::string&)>& write);

// Replaces the file at `path` with `bytes` as ReplaceFileWith does. Returns the
// system's reason on failure, nothing on success.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes);

}  // namespace quillon
