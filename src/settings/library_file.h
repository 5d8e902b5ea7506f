// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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

// Where a library file beside the executable ("presets.lib") is read from: the
// per-user data folder's copy when the program folder is not writable and that
// copy exists, the program folder's otherwise.
std::string LibraryFileReadPath(const std::string& fileName);
// Where it is written: the program folder, or the per-user data folder when
// the program folder is not writable.
std::string LibraryFileSavePath(const std::string& fileName);

}  // namespace quillon
