// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillon {

// How loading a library file went.
struct LibraryLoadStatus {
  // False when there was no file (first run) or it could not be opened: no
  // records and, as on a first run, no message.
  bool opened = false;
  // Empty when the whole file was read; otherwise the one message for the
  // user, naming the file (the records read before the damage are kept).
  std::string message;
};

// Where a library file ("presets.lib") is read from: the user's own copy
// (beside a portable executable, or in the per-user data folder), or, while
// there is none, the one the program ships.
std::string LibraryFileReadPath(const std::string& fileName);
// Where it is written: the user's own copy.
std::string LibraryFileSavePath(const std::string& fileName);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadLibraryFile(const std::string& path);
// Replaces the file through a temporary file; the message naming it on failure.
std::optional<std::string> SaveLibraryFile(const std::string& path,
                                           std::span<const uint8_t> bytes);

// The message for a damaged file of which `kept` records were read.
std::string DamagedLibraryMessage(const std::string& path, size_t kept);

}  // namespace quillon
