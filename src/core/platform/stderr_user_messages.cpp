// SPDX-License-Identifier: MIT
#include "platform/stderr_user_messages.h"

#include <cstdio>

namespace quillon {

// Prints a message to standard error after counting it, with the context between program name and
// text unless empty.
void StderrUserMessages::ShowMessage(const std::string& text) {
  ++m_count;
  if (m_context.empty())
    std::fprintf(stderr, "quillon: %s\n", text.c_str());
  else
    std::fprintf(stderr, "quillon: %s: %s\n", m_context.c_str(), text.c_str());
}

}  // namespace quillon
