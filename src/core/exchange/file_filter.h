// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quillon {

// One entry of a file dialog's filter: what the user reads and the patterns.
struct FileFilterEntry {
  std::string description;           // as written, surrounding blanks removed
  std::vector<std::string> patterns;  // "*.jpg", ...
};

// Splits a filter written as "text|*.a;*.b|text|*.c||" into its entries, in
// order (the order numbers the choices).
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// The entry as a file dialog shows it: "text (*.a *.b)", or the text alone
// when it already ends with its patterns in brackets.
std::string FileFilterLabel(const FileFilterEntry& entry);

}  // namespace quillon
