// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// A file another program wrote for this one at a path of its choosing, such
// as a screenshot portal's answer, which may be one fixed path shared by every
// user (/tmp/out.png): its bytes, or why they were not taken.
struct HandedFile {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when the bytes were read
  bool removed = false;

  bool ok() const { return error.empty(); }
};

// Reads the file at once through one descriptor, never following a symbolic
// link and never blocking on a pipe, and only when it is a regular file of
// this user no larger than `maxBytes`. Then removes it when the name still
// means that same file and this process may remove it, so no picture of the
// screen is left lying in a shared folder.
HandedFile TakeHandedFile(const std::string& path, size_t maxBytes);

}  // namespace quillon
