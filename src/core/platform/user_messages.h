// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// Plain OK-only messages to the user (message boxes in the window, standard
// error on the command line).
class UserMessages {
 public:
  virtual ~UserMessages() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard report of an allocation that failed.
  virtual void ReportOutOfMemory() { ShowMessage(kOutOfMemoryText); }

  static constexpr const char* kOutOfMemoryText = "内存不足。";
};

}  // namespace quillon
