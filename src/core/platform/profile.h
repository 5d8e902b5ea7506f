// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// The per-user settings store: one section per group, named values inside.
// An absent value reads as the given default.
class Profile {
 public:
  virtual ~Profile() = default;
  virtual int GetProfileInt(const std::string& section, const std::string& entry,
                            int defaultValue) const = 0;
  virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) const = 0;
  virtual bool WriteProfileInt(const std::string& section, const std::string& entry,
                               int value) = 0;
  virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                  const std::string& value) = 0;
};

}  // namespace quillon
