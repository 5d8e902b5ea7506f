// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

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
// them); a new file gets `newFileMode` less the umask from the start. A symbolic link, live or dangling, stays a link and the file it names
// is written, but only a link of the user's or root's, and in a sticky folder
// writable by all (/tmp) only the user's or the folder owner's: another
// user's link is refused with the reason, nothing written. A file with several
// hard links is replaced under the name given; its other names keep the file
// they had. A target that is not a regular file (a pipe, a character device
// such as /dev/stdout), an existing file the user may not write, and a folder
// where no temporary file can be made get `write` on `path` itself, which then
// fails or succeeds as writing it would.
//
// Returns nothing on success; an empty text when `write` returned false (it
// reports its own error); otherwise the system's reason.
std::optional<std::string> ReplaceFileWith(const std::string& path,
                                           const std::function<bool(const std::string&)>& write,
                                           FileSync sync = FileSync::kWhenReplacing,
                                           mode_t newFileMode = 0666);

// The name to try after `name` is taken.
using NextFileName = std::function<std::string(const std::string&)>;

// Writes a new file that never takes the place of another: `write` runs on a
// temporary file as in ReplaceFileWith, which then takes the first of the names
// `path`, next(path), next(next(path)) … that nothing has (no file, link or
// folder), without replacing anything, also what another process makes in the
// meantime. `path` becomes the name taken. A folder where no temporary can be
// made gets the name made exclusively and written in place (removed again when
// `write` fails).
//
// Returns nothing on success; an empty text when `write` returned false;
// otherwise the system's reason.
std::optional<std::string> CreateNewFileWith(std::string& path, const NextFileName& next,
                                             const std::function<bool(const std::string&)>& write);

// Replaces the file at `path` with `bytes` as ReplaceFileWith does. Returns the
// system's reason on failure, nothing on success.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes,
                                               FileSync sync = FileSync::kWhenReplacing,
                                               mode_t newFileMode = 0666);

// A hidden name beside `target` for a file still being written, telling which
// run on which machine writes it: ".<name>.quillon-<host>-<pid>-<random>", the
// form of the writer's own named temporaries. RemoveStaleTemporaries removes it
// once that run has ended.
std::string TemporaryNameBeside(const std::string& target);

// Removes from `folder` what runs on this machine that no longer exist (killed
// while writing) left under names of TemporaryNameBeside, when they are this
// user's regular files. A folder shared between machines keeps every other
// machine's, whose process ids mean nothing here.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace quillon
