// SPDX-License-Identifier: MIT
#include "cli/cli_messages.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "codecs/codec_errors.h"
#include "exchange/image_reader.h"

namespace quillon {

void PrintError(const CommandLineServices& services, const std::string& subject,
                const std::string& text) {
  // Multi-line texts (the program's message boxes) become one line.
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  for (char& c : line)
    if (c == '\n') c = ' ';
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

std::string ReadErrorText(const ImageReadResult& read) {
  if (read.codecError == 0) return read.error;
  const std::string reason = read.systemReason.empty() ? "" : ": " + read.systemReason;
  return read.error + " (" + FormatCodecError(read.codecError) + reason + ")";
}

}  // namespace quillon
