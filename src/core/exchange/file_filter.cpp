// SPDX-License-Identifier: MIT
#include "exchange/file_filter.h"

#include <cstddef>

namespace quillon {

namespace {

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t";
  const size_t first = text.find_first_not_of(blanks);
  // Text that is empty or all blanks must leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is stored too. The result
  // therefore has at least one part, and "a||" gives "a", "" and "".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> fields = Split(filter, '|');
  std::vector<FileFilterEntry> entries;
  // Pairs of text and patterns; an empty text ends the list ("||").
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    // "text|*.a||" splits into "text", "*.a", "" and "", so the second pair has an empty
    // description and stops the loop. A last field without a partner is never read.
    FileFilterEntry entry;
    entry.description = Trimmed(fields[i]);
    if (entry.description.empty()) break;
    for (const std::string& pattern : Split(fields[i + 1], ';'))
      if (!Trimmed(pattern).empty()) entry.patterns.push_back(Trimmed(pattern));
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FileFilterLabel(const FileFilterEntry& entry) {
  std::string patterns;
  for (const std::string& p : entry.patterns) patterns += (patterns.empty() ? "" : " ") + p;
  const std::string bracketed = "(" + patterns + ")";
  const std::string& d = entry.description;
  // The match is exact, with patterns joined by one blank: "x (*.a)" stays as it is, while "x
  // (*.a;*.b)" gets " (*.a *.b)" added.
  if (d.size() >= bracketed.size() && d.compare(d.size() - bracketed.size(), bracketed.size(), bracketed) == 0)
    return d;
  return d + " " + bracketed;
}

}  // namespace quillon
