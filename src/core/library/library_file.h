// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace quillon {

// How loading a library file went.
struct LibraryLoadStatus {
  // False when there was no file (first run): no records and no message.
  bool opened = false;
  // True when the file was there but not read at all (the user may not read
  // it, a folder or a device, larger than any library): no records, and
  // `message` says why.
  bool refused = false;
  // Empty when the whole file was read; otherwise the one message for the
  // user, naming the file (the records read before the damage are kept).
  std::string message;
};

// The largest library file read: far beyond any real list of presets (about
// a hundred bytes each), and small enough that reading one is never a burden.
inline constexpr size_t kMaxLibraryFileBytes = size_t{16} << 20;

// How long a change waits for another program's change of the same library.
inline constexpr std::chrono::seconds kLibraryLockTimeout{5};
// The wait in force: kLibraryLockTimeout, or less where the test-only variable
// QUILLON_TEST_LOCK_TIMEOUT_MS asks for less, so a test of the wait is quick.
std::chrono::milliseconds LibraryLockTimeout();

// Where a library file ("presets.lib") is read from: the user's own copy
// (beside a portable executable, or in the per-user data folder), or, while
// there is none, the one the program ships.
std::string LibraryFileReadPath(const std::string& fileName);
// Where it is written: the user's own copy.
std::string LibraryFileSavePath(const std::string& fileName);

// The whole file. Nothing and no message when there is no file; nothing with
// `message` set (naming the file and the reason) when it cannot be opened or
// read, is no regular file or is larger than kMaxLibraryFileBytes.
std::optional<std::vector<uint8_t>> ReadLibraryFile(const std::string& path, std::string& message);

// The lock every change of the library file at `path` holds: on the file
// itself (its folder while there is none), so a library the user may write
// saves in a folder the user may not. Nothing, with the save's failure
// message, when it was not had within kLibraryLockTimeout.
std::optional<FileLock> LockLibraryFile(const std::string& path, std::string& message);
// Replaces the file through a temporary file, the caller holding its lock;
// the message naming it on failure.
std::optional<std::string> WriteLockedLibraryFile(const std::string& path,
                                                  std::span<const uint8_t> bytes);
// Takes the lock, then replaces the file; the message naming it on failure.
std::optional<std::string> SaveLibraryFile(const std::string& path,
                                           std::span<const uint8_t> bytes);

// One change an editor (a window) made to its own copy of a library's records,
// replayed on the latest file: a record added at the end, or the first record
// equal to it deleted.
template <class Record>
struct LibraryEdit {
  bool add = true;
  Record record;
};

// The message for a damaged file of which `kept` records were read.
std::string DamagedLibraryMessage(const std::string& path, size_t kept);

}  // namespace quillon
