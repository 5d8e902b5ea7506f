// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace quillon {

// Runs `write` on a temporary file beside `path` and renames it over `path`
// only when `write` succeeded, so a failed write never leaves a partial file
// nor destroys the file that was there. An existing file's permissions are
// kept; a symbolic link is followed. When no temporary file can be made there,
// or the existing file is not writable, `write` gets `path` itself. Returns what `write` returned; a failed rename
// is codec error 4 (write failed).
bool ReplaceFileWith(const std::string& path, const std::function<bool(const std::string&)>& write);

}  // namespace quillon
