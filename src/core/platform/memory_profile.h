// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/profile.h"

namespace quillon {

// A profile held in memory, for tests and for runs that must not touch the
// user's stored settings. Integers and strings share one value space, as in a
// registry key: an integer written is read back as its decimal text and back.
class MemoryProfile : public Profile {
 public:
  int GetProfileInt(const std::string& section, const std::string& entry,
                    int defaultValue) const override;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) const override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;

  std::optional<std::string> Find(const std::string& section, const std::string& entry) const;
  size_t size() const { return m_values.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> m_values;
};

}  // namespace quillon
