// SPDX-License-Identifier: MIT
#include "cli/text_command.h"

#include <CLI/CLI.hpp>

#include "cli/cli_messages.h"
#include "cli/cli_texts.h"
#include "exchange/image_reader.h"
#include "exchange/picture_streams.h"
#include "text/text_reader.h"

namespace quillon {

// Registers the text subcommand and carries it out. Parsing fills options, then the callback reads
// the picture, opens the text reader, prints lines or word boxes and leaves the exit status in
// status. The callback keeps references to options, services and status, so all three must outlive
// the parsing of app.
void AddTextCommand(CLI::App& app, TextOptions& options, const CommandLineServices& services,
                    int& status) {
  CLI::App* cmd = app.add_subcommand("text", cli_texts::kTextDescription);
  cmd->add_option("PICTURE", options.input, "Picture to read (- for standard input)")->required();
  cmd->add_flag("--boxes", options.boxes,
                "One word a line with its box in picture pixels: X Y W H TEXT");
  cmd->callback([&options, &services, &status] { status = RunText(options, services); });
}

bool OpenTextReader(TextReader& reader, const CommandLineServices& services) {
  const std::optional<std::string> failure = reader.Open();
  if (failure) PrintError(services, "", *failure);
  return !failure;
}

int RunText(const TextOptions& options, const CommandLineServices& services) {
  ImageReadResult read = ReadImageInput(options.input, services.in);
  // An empty picture is what marks a failed read; read.error is used only then.
  if (read.picture.empty()) {
    PrintError(services, options.input, read.error);
    return kExitFailed;
  }
  TextReader reader;
  // OpenTextReader has already printed the reason.
  if (!OpenTextReader(reader, services)) return kExitFailed;
  const RgbBuffer& picture = read.picture;
  for (const TextLine& line : reader.Read(picture.data(), picture.width, picture.height)) {
    if (!options.boxes) {
      std::fprintf(services.out, "%s\n", line.text.c_str());
      continue;
    }
    for (const TextWord& w : line.words)
      std::fprintf(services.out, "%d %d %d %d %s\n", w.box.left, w.box.top, w.box.Width(),
                   w.box.Height(), w.text.c_str());
  }
  // The fprintf results go unchecked, so the flush is what turns an error in writing out buffered
  // text into a failed status.
  return std::fflush(services.out) == 0 ? kExitOk : kExitFailed;
}

}  // namespace quillon
