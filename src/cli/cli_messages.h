// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/cli_services.h"
#include "platform/user_messages.h"

namespace quillon {

// Messages for one file of a command: each is one error line naming the file.
// Several threads may each have their own; lines never interleave.
class CommandLineMessages : public UserMessages {
 public:
  CommandLineMessages(const CommandLineServices& services, std::string subject)
      : m_services(services), m_subject(std::move(subject)) {}
  void ShowMessage(const std::string& text) override;
  int count() const { return m_count; }

 private:
  const CommandLineServices& m_services;
  std::string m_subject;
  int m_count = 0;
};


}  // namespace quillon
