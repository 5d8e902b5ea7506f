// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quillon {

// When a replaced file's contents are flushed to the disk before it takes the
// target's name.
enum class FileSync {
  kWhenReplacing,  // only when it replaces an existing file (pictures)
  kAlways,         // also a new file (the preset libraries)
};

// Runs `write` on a temporary file beside `path`, then gives it the name `path`
// only when `write` succeeded, so readers see the old file or the new one and a
// failed write never leaves a partial file, a temporary file, nor destroys the
// file that was there.
//
// `write` gets a name to open for writing that refers to the temporary alone
// ("/proc/self/fd/N"): the temporary is created exclusively (unnamed where the
// file system allows, else with O_EXCL | O_NOFOLLOW), is never reopened through
// its folder, and is removed on every failure path. A named temporary left by a
// killed run is removed by a later write into the same folder.
//
// An existing file's permissions are kept (the temporary never has more than
// them); a symbolic link, live or dangling, stays a link and the file it names
// is written. A target that is not a regular file (a pipe, a character device
// such as /dev/stdout), an existing file the user may not write, and a folder
// where no temporary file can be made get `write` on `path` itself, which then
// fails or succeeds as writing it would.
//
// Returns nothing on success; an empty text when `write` returned false (it
// reports its own error); otherwise the system's reason.
std::optional<std::string> ReplaceFileWith(const std::string& path,
                                           const std::function<bool(const std::string&)>& write,
                                           FileSync sync = FileSync::kWhenReplacing);

// Replaces the file at `path` with `bytes` as ReplaceFileWith does. Returns the
// system's reason on failure, nothing on success.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes,
                                               FileSync sync = FileSync::kWhenReplacing);

}  // namespace quillon
