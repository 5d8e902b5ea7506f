// SPDX-License-Identifier: MIT
#include "cli/capture_command.h"

#include <CLI/CLI.hpp>

#if QUILLON_CAPTURE
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "capture/capture_routines.h"
#include "capture/overlay_runner.h"
#include "document/capture_doc.h"
#include "exchange/export_image.h"
#include "platform/program_folder.h"
#include "platform/qt/qsettings_profile.h"
#include "platform/stderr_user_messages.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_window_tree.h"
#endif

namespace quillon {

#if QUILLON_CAPTURE

namespace {

// Starts the widget toolkit only when the overlay is really shown, so a
// full-screen capture stays quick.
class LazyOverlayRunner : public CaptureOverlayRunner {
 public:
  // COverlayDialogRunner is built here before any QApplication exists; the toolkit comes up in
  // RunOverlay just before the first dialog.
  explicit LazyOverlayRunner(WindowTree* windows) : m_dialogs(windows) {}
  OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) override {
    // Created once and kept for later overlays. QApplication holds a reference to argc and uses
    // argv for its whole life, so both are members declared before m_app and outlive it.
    if (!QApplication::instance()) m_app = std::make_unique<QApplication>(m_argc, m_argv);
    return m_dialogs.RunOverlay(request, std::move(frozen));
  }

 private:
  int m_argc = 1;
  // Eight bytes hold the seven letters and the closing zero; a longer name needs a larger array.
  char m_name[8] = "quillon";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_app;
  COverlayDialogRunner m_dialogs;
};

// Returns 0 when the picture was saved, 1 when the display, the capture or the save failed, and 2
// for an unusable file name.
int RunCapture(const CaptureOptions& options) {
  X11Connection connection;
  if (!connection.ok()) {
    std::fprintf(stderr, "quillon: capture: %s\n", connection.error().c_str());
    return 1;
  }
  QSettingsProfile profile;
  StderrUserMessages messages;
  messages.SetContext("capture");
  DocumentServices services;
  services.profile = &profile;
  services.messages = &messages;
  services.programFolder = WritableProgramFolder();
  CQuillonCaptureDoc doc(services);

  const std::string target = options.output.empty() ? doc.Filename : options.output;
  // Checked before the delay and the capture, so a name without a usable extension fails at once.
  if (AutoSaveChoice(target) == 0) {
    std::fprintf(stderr, "quillon: capture: %s: the name must end in .jpg, .png, .bmp or .gif\n",
                 target.c_str());
    return 2;
  }

  X11Screen screen(connection);
  X11WindowTree windows(connection);
  LazyOverlayRunner overlay(&windows);
  CCaptureRoutines routines(doc, screen, overlay, messages);

  // A negative option means none was given, and the saved delay counts, raised to 0 if negative.
  // An explicit 0 wins: with 500 saved, --delay 0 does not wait.
  const int delay = options.delay >= 0 ? options.delay : std::max(doc.Wait, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  if (options.kind == "full") {
    // CaptureRepeat takes the rectangle stored in the document, so storing the whole screen first
    // makes the repeat a full capture.
    doc.m_rcCapture = routines.ScreenRect();
    routines.CaptureRepeat();
  } else if (options.kind == "last") {
    // A new process has no last rectangle, so this chooses a region.
    routines.CaptureRepeat();
  } else if (options.kind == "region") {
    routines.CaptureRegion(false);
  } else {
    routines.CaptureWindow();
  }
  // No source picture means nothing was captured. A failure has already shown its message, so
  // "cancelled" is printed only when the count is still 0.
  if (!doc.m_pSource) {
    if (messages.count() == 0) std::fprintf(stderr, "quillon: capture: cancelled\n");
    return 1;
  }
  doc.ApplyEffects(nullptr);
  // The save is judged by whether it raised the message count. Earlier steps may have left it
  // above 0, so it is compared with its value just before: 1 before and 1 after is success.
  const int before = messages.count();
  doc.AutoSave(options.output);
  if (messages.count() != before) return 1;
  std::printf("%s\n", target.c_str());
  return 0;
}

}  // namespace

void AddCaptureCommand(CLI::App& app, CaptureOptions& options, int& status) {
  CLI::App* cmd = app.add_subcommand(
      "capture", "Capture the screen, a region or a window, then run the picture pipeline");
  // The check limits KIND to these four words, which lets the last else of RunCapture stand for
  // "window".
  cmd->add_option("KIND", options.kind, "full, last, region or window")
      ->required()
      ->check(CLI::IsMember({"full", "last", "region", "window"}));
  cmd->add_option("--delay", options.delay, "Milliseconds to wait first (default: the saved delay)")
      ->check(CLI::NonNegativeNumber);
  cmd->add_option("-o,--output", options.output,
                  "File to write, format by extension (default: the next automatic-save name)");
  cmd->callback([&options, &status] { status = RunCapture(options); });
}

#else

// Without capture support no subcommand is registered, so "capture" is refused like any unknown
// word.
void AddCaptureCommand(CLI::App&, CaptureOptions&, int&) {}

#endif

}  // namespace quillon
