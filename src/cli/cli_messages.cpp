// SPDX-License-Identifier: MIT
#include "cli/cli_messages.h"

#include <unistd.h>

#include <cstdio>
#include <string>


namespace quillon {

void PrintError(const CommandLineServices& services, const std::string& subject,
                const std::string& text) {
  // Multi-line texts (the program's message boxes: what failed, then why)
  // become one line, their lines joined as "what: why".
  std::string line;
  for (char c : text) {
    if (c != '\n') {
      line += c;
    } else if (!line.empty()) {
      line += line.back() == ':' ? " " : ": ";
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ':')) line.pop_back();
  // On a terminal, first clear a progress count the line would be appended to.
  const std::string start = isatty(fileno(services.err)) ? "\r\033[Kquillon: " : "quillon: ";
  // One call per line: stdio locks the stream, so lines of workers never mix.
  const std::string full =
      subject.empty() ? start + line + "\n" : start + subject + ": " + line + "\n";
  std::fputs(full.c_str(), services.err);
}

void CommandLineMessages::ShowMessage(const std::string& text) {
  ++m_count;
  PrintError(m_services, m_subject, text);
}

}  // namespace quillon
