// SPDX-License-Identifier: MIT
#include "cli/convert_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "codecs/bmp_writer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "exchange/image_reader.h"

namespace quillon {

void AddConvertCommand(CLI::App& app, ConvertOptions& options, int& status) {
  CLI::App* cmd = app.add_subcommand("convert", "Convert a picture file to another format");
  cmd->add_option("INPUT", options.input, "Picture to read (.bmp)")->required();
  cmd->add_option("OUTPUT", options.output, "File to write (24-bit BMP)")->required();
  cmd->callback([&options, &status] { status = RunConvert(options); });
}

int RunConvert(const ConvertOptions& options) {
  ImageReadResult read = ReadImageFile(options.input);
  if (read.picture.empty()) {
    std::fprintf(stderr, "quillon: %s: %s (%s)\n", options.input.c_str(), read.error.c_str(),
                 FormatCodecError(read.codecError).c_str());
    return 1;
  }
  const RgbBuffer& pic = read.picture;
  if (!RgbToBmpFile(options.output, pic.data(), pic.width, pic.height)) {
    std::fprintf(stderr, "quillon: %s: %s\n", options.output.c_str(),
                 FormatCodecError(GetLastCodecError()).c_str());
    return 1;
  }
  return 0;
}

}  // namespace quillon
