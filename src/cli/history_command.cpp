// SPDX-License-Identifier: MIT
#include "cli/history_command.h"

#include <CLI/CLI.hpp>

#include "cli/cli_messages.h"
#include "cli/cli_texts.h"
#include "cli/convert_command.h"
#include "exchange/exchange_texts.h"
#include "exchange/picture_streams.h"
#include "history/capture_history.h"

namespace quillon {

namespace {

// Lists, shows, exports, pins and clears kept captures, and pins picture files too. Show, Export
// and Pin first look up the capture by its number here; a miss is reported at this point, so they
// only return the failure status. Export then hands the stored picture's path to the convert
// command, and Pin hands it to the same routine that serves the separate pin command. Each action
// opens the history folder anew, so numbers refer to its contents at that moment.
std::optional<HistoryEntry> Find(const HistoryOptions& o, const CommandLineServices& services) {
  std::optional<HistoryEntry> entry = CaptureHistory(services.historyFolder).Nth(o.number);
  if (!entry) PrintError(services, std::to_string(o.number), cli_texts::kNoSuchCapture);
  return entry;
}

// One tab-separated line per capture. Numbers start at 1, as N does in the other subcommands, so a
// listed number can be passed to them while the history stays unchanged.
int List(const CommandLineServices& services) {
  size_t n = 0;
  for (const HistoryEntry& e : CaptureHistory(services.historyFolder).List()) {
    const HistoryRecord& r = e.record;
    // An empty mode is written as "-" so that its column is never blank.
    std::fprintf(services.out, "%zu\t%s\t%s\t%dx%d\t%s\n", ++n, HistoryLocalTime(r.timeMs).c_str(),
                 r.mode.empty() ? "-" : r.mode.c_str(), r.width, r.height, r.title.c_str());
  }
  return kExitOk;
}

int Show(const HistoryOptions& o, const CommandLineServices& services) {
  const std::optional<HistoryEntry> e = Find(o, services);
  if (!e) return kExitFailed;
  const HistoryRecord& r = e->record;
  // The byte count is cast because %llu needs exactly unsigned long long, whatever type the entry
  // uses.
  std::fprintf(services.out,
               "number: %zu\ntime: %s\nmode: %s\nrectangle: %d,%d %dx%d\nsize: %dx%d\n"
               "title: %s\nfile: %s\nbytes: %llu\n",
               o.number, HistoryLocalTime(r.timeMs).c_str(), r.mode.c_str(), r.rect.left,
               r.rect.top, r.rect.Width(), r.rect.Height(), r.width, r.height, r.title.c_str(),
               e->picturePath.c_str(), static_cast<unsigned long long>(e->bytes));
  return kExitOk;
}

int Export(const HistoryOptions& o, const CommandLineServices& services) {
  const std::optional<HistoryEntry> e = Find(o, services);
  if (!e) return kExitFailed;
  // The values fill ConvertOptions by position: input, output, format, quality. The -1 selects the
  // saved JPEG quality, and jobs keeps its default of 0. Reordering that struct would break this
  // call.
  return RunConvert(ConvertOptions{e->picturePath, o.output, o.format, -1}, services);
}

int Pin(const HistoryOptions& o, const CommandLineServices& services) {
  const std::optional<HistoryEntry> e = Find(o, services);
  return e ? PinPictureFile(e->picturePath, services) : kExitFailed;
}

// The error text is used only when Clear returns false.
int Clear(const CommandLineServices& services) {
  std::string error;
  if (CaptureHistory(services.historyFolder).Clear(error)) return kExitOk;
  PrintError(services, "history", error);
  return kExitFailed;
}

}  // namespace

// Support for pinning is tested before the picture is read, so a build without it does not consume
// standard input. The status of a successful read is whatever pinPicture returns.
int PinPictureFile(const std::string& path, const CommandLineServices& services) {
  if (!services.pinPicture) {
    PrintError(services, "pin", cli_texts::kNoPinning);
    return kExitFailed;
  }
  ImageReadResult read = ReadImageInput(path, services.in);
  if (read.picture.empty()) {
    PrintError(services, path, read.error);
    return kExitFailed;
  }
  return services.pinPicture(read.picture);
}

void AddPinCommand(CLI::App& app, std::string& path, const CommandLineServices& services,
                   int& status) {
  CLI::App* cmd = app.add_subcommand("pin", cli_texts::kPinDescription);
  cmd->add_option("FILE", path, "The picture (- for standard input)")->required();
  cmd->callback([&] { status = PinPictureFile(path, services); });
}

// The callbacks run during parsing, after this function has returned, and refer to the caller's
// options, services and status, which must still exist then.
void AddHistoryCommand(CLI::App& app, HistoryOptions& o, const CommandLineServices& services,
                       int& status) {
  CLI::App* cmd = app.add_subcommand("history", cli_texts::kHistoryDescription);
  // A bare "quillon history" is bad usage; one action has to be named.
  cmd->require_subcommand(1);
  // Adds the same required N to show, export and pin. They can share o.number because one run
  // performs one action. The check refuses 0, as the newest capture is 1.
  auto number = [&o](CLI::App* sub) {
    sub->add_option("N", o.number, "The capture's number in the list (1 is the newest)")
        ->required()
        ->check(CLI::PositiveNumber);
  };
  cmd->add_subcommand("list",
                      "List the kept captures, newest first: number, time, mode, size, "
                      "window title")
      ->callback([&] { status = List(services); });
  CLI::App* show = cmd->add_subcommand("show", "Show everything kept about one capture");
  number(show);
  show->callback([&] { status = Show(o, services); });
  CLI::App* exported = cmd->add_subcommand("export",
                                           "Write one capture to a file (- for standard "
                                           "output)");
  number(exported);
  exported->add_option("FILE", o.output, "File to write, format by extension")->required();
  exported->add_option("--format", o.format, exchange_texts::kFormatHelp);
  exported->callback([&] { status = Export(o, services); });
  CLI::App* pin = cmd->add_subcommand("pin",
                                      "Pin one capture on the screen (in the running "
                                      "program when there is one)");
  number(pin);
  pin->callback([&] { status = Pin(o, services); });
  cmd->add_subcommand("clear", "Remove every kept capture")->callback([&] {
    status = Clear(services);
  });
}

}  // namespace quillon
