// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/user_messages.h"

namespace quillon {

// Keeps every message shown, in order; used by tests.
class RecordingUserMessages : public UserMessages {
 public:
  void ShowMessage(const std::string& text) override;
  const std::vector<std::string>& messages() const { return m_messages; }
  void Clear() { m_messages.clear(); }

 private:
  std::vector<std::string> m_messages;
};

}  // namespace quillon
