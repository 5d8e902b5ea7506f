// SPDX-License-Identifier: MIT
#include "cli/convert_command.h"

#include <CLI/CLI.hpp>
#include <climits>

#include "cli/cli_messages.h"
#include "cli/parallel_batch.h"
#include "cli/cli_texts.h"
#include "codecs/codec_errors.h"
#include "document/capture_settings.h"
#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "exchange/image_reader.h"
#include "exchange/output_format.h"
#include "exchange/picture_streams.h"
#include "platform/option_number.h"
#include "platform/profile.h"
#include "platform/thread_count.h"

namespace quillon {

// Converts one picture: the parser fills ConvertOptions, and its callback runs RunConvert, whose
// result becomes the exit status. The callback fires during parsing, after this function has
// returned, so options, services and status must outlive the parse. RunConvert settles the format,
// output and quality before it reads the input, so bad usage costs no decoding. The history export
// calls RunConvert directly, without the parser's range checks.
void AddConvertCommand(CLI::App& app, ConvertOptions& options, const CommandLineServices& services,
                       int& status) {
  CLI::App* cmd = app.add_subcommand("convert", cli_texts::kConvertDescription);
  cmd->add_option("INPUT", options.input, "Picture to read (- for standard input)")->required();
  cmd->add_option("OUTPUT", options.output, "File to write (- for standard output)")->required();
  cmd->add_option("--format", options.format, exchange_texts::kFormatHelp);
  cmd->add_option("--quality", options.quality, "JPEG quality 0..100 (default: the saved setting)")
      ->check(CLI::Validator(
          [](std::string& n) { return WholeNumberProblem(n, 0, 100).value_or(""); }, "0..100"));
  cmd->add_option("-j,--jobs", options.jobs,
                  "Threads sharing the picture's rows (default: QUILLON_THREADS, else the usable "
                  "cores)")
      ->check(CLI::Validator(
          [](std::string& n) { return WholeNumberProblem(n, 1, kMaxThreads).value_or(""); },
          "1..1024"));
  cmd->callback([&options, &services, &status] { status = RunConvert(options, services); });
}

int RunConvert(const ConvertOptions& options, const CommandLineServices& services) {
  // An explicit format is named in the error when it is unknown; otherwise the output name is. So
  // "--format xyz" blames xyz, and a bare "out" blames out.
  const std::optional<int> choice = ResolveExportChoice(options.format, options.output, 0);
  if (!choice) {
    PrintError(services, options.format.empty() ? options.output : options.format,
               options.format.empty() ? cli_texts::kFormatFromName : exchange_texts::kUnknownFormat);
    return kExitUsage;
  }
  if (auto refused = UnusableOutput(options.output, services.out)) {
    PrintError(services, options.output, *refused);
    return kExitUsage;
  }
  int quality = options.quality;
  // Negative means no quality was given. Only then is the profile opened.
  if (quality < 0) {
    // The result is used without a null test, so "Settings/JPG" must stay in the settings table.
    const SettingDef* jpg = FindSetting("Settings/JPG");
    quality = services.openProfile()->GetProfileInt(jpg->section, jpg->value, jpg->defaultInt);
  }

  int status = kExitOk;
  // A batch of one item: the body runs once, so it can write status without a lock, and the job
  // count is there for the work inside the picture.
  RunParallel(1, options.jobs ? options.jobs : DefaultJobCount(), [&](size_t) {
    ImageReadResult read = ReadImageInput(options.input, services.in);
    // An empty picture is how the reader reports failure, with the reason in error.
    if (read.picture.empty()) {
      PrintError(services, options.input, read.error);
      status = kExitFailed;
      return;
    }
    // Messages from here on name the output, as the input has been read.
    CommandLineMessages messages(services, options.output);
    const RgbBuffer& pic = read.picture;
    if (ExportPictureOutput(options.output, services.out, *choice, pic.data(), pic.width,
                            pic.height, quality, messages) != ExportOutcome::kWritten)
      status = kExitFailed;
  });
  return status;
}

}  // namespace quillon
