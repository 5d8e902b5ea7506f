// SPDX-License-Identifier: MIT
#include "platform/debug_output.h"

#include <cstdio>
#include <cstdlib>

namespace quillon {

// Checks the variable on each call and adds a newline only where the text, even an empty one,
// lacks it.
void DebugOutput(const std::string& line) {
  if (std::getenv("QUILLON_DEBUG") == nullptr) return;
  std::fprintf(stderr, "%s", line.c_str());
  if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
}

}  // namespace quillon
