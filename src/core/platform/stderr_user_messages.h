// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/user_messages.h"

namespace quillon {

// Messages for the command line: one line each on standard error, prefixed
// with the program name and, when set, the file being worked on.
class StderrUserMessages : public UserMessages {
 public:
  void ShowMessage(const std::string& text) override;
  void SetContext(std::string context) { m_context = std::move(context); }
  int count() const { return m_count; }

 private:
  std::string m_context;
  int m_count = 0;
};

}  // namespace quillon
