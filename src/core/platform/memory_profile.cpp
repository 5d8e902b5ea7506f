// SPDX-License-Identifier: MIT
#include "platform/memory_profile.h"

#include <charconv>

namespace quillon {

// Keeps settings as text in one map keyed by section and entry: both getters read through Find,
// and both writers overwrite the same slot. Integers become decimal text on writing and are parsed
// again on reading, so the last write decides what either getter sees.
std::optional<std::string> MemoryProfile::Find(const std::string& section,
                                               const std::string& entry) const {
  auto it = m_values.find({section, entry});
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

int MemoryProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                 int defaultValue) const {
  auto text = Find(section, entry);
  if (!text) return defaultValue;
  // Stored integers are 32-bit words: accept both signed and unsigned spellings.
  long long value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // Stored text that does not start with a number reads as 0, not as the default; characters after
  // the digits are ignored, so "12px" gives 12.
  if (ec != std::errc() || end == text->data()) return 0;
  // Only the low 32 bits are kept: "4294967295" and "-1" both give -1.
  return static_cast<int>(static_cast<unsigned int>(value));
}

std::string MemoryProfile::GetProfileString(const std::string& section, const std::string& entry,
                                            const std::string& defaultValue) const {
  return Find(section, entry).value_or(defaultValue);
}

bool MemoryProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                    int value) {
  m_values[{section, entry}] = std::to_string(value);
  return true;
}

bool MemoryProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                       const std::string& value) {
  m_values[{section, entry}] = value;
  return true;
}

}  // namespace quillon
