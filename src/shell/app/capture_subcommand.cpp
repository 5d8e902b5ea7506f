// SPDX-License-Identifier: MIT
#include "shell/app/capture_subcommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <thread>

#include "capture/capture_routines.h"
#include "document/after_capture.h"
#include "document/capture_doc.h"
#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "exchange/output_format.h"
#include "exchange/picture_streams.h"
#include "history/capture_history.h"
#include "history/history_keeper.h"
#include "platform/option_number.h"
#include "platform/program_folder.h"
#include "platform/stderr_user_messages.h"
#include "shell/app/single_instance.h"
#include "shell/capture/accessible_lookup.h"
#include "shell/capture/overlay_runner.h"
#include "shell/desktop/capture_platform.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/qt/pictures_folder.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_clipboard.h"
#include "shell/qt/toolkit_start.h"
#include "shell/resources/command_ids.h"

namespace quillon {

namespace {

// The widget toolkit, started only when the overlay or the clipboard needs
// it, so a full-screen capture to a file stays quick.
class LazyToolkit {
 public:
  void Start() {
    if (QApplication::instance()) return;
    const ToolkitStartGuard starting(ToolkitMessages::kOnStandardError);
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
  }

 private:
  int m_argc = 1;
  char m_name[8] = "quillon";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_app;
};

class LazyOverlayRunner : public CaptureOverlayRunner {
 public:
  LazyOverlayRunner(LazyToolkit& toolkit, WindowTree* windows)
      : m_toolkit(toolkit), m_windows(windows) {}
  OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) override {
    m_toolkit.Start();
    // The picker looks into program windows through the accessibility bus.
    if (request.windowMode && m_windows && !m_lookup)
      m_lookup = std::make_unique<CAccessibleLookup>(&OpenAccessibilityTree);
    return COverlayDialogRunner(m_windows, m_lookup.get()).RunOverlay(request, std::move(frozen));
  }
  std::optional<Point> LocatePointer(const std::vector<MonitorInfo>& monitors) override {
    m_toolkit.Start();
    return COverlayDialogRunner(m_windows).LocatePointer(monitors);
  }

 private:
  LazyToolkit& m_toolkit;
  WindowTree* m_windows;
  std::unique_ptr<CAccessibleLookup> m_lookup;
};

// The clipboard's owner on X is this process: it keeps serving the picture
// until another program takes the clipboard over.
void ServeClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->ownsClipboard()) return;
  QObject::connect(clipboard, &QClipboard::changed, [clipboard](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
  });
  QCoreApplication::exec();
}

// Hands the capture to a running program of this user, when the options ask
// for nothing it cannot give (a file of our own, the clipboard, another delay).
bool HandedToRunningProgram(const CaptureOptions& options) {
  if (!options.output.empty() || !options.format.empty() || options.clipboard || options.delay >= 0)
    return false;
  CSingleInstance channel(CSingleInstance::DefaultName(), CSingleInstance::PrivateRuntimeFolder());
  if (!channel.Deliver(QByteArray(kCaptureMessage) + ' ' + QByteArray::fromStdString(options.kind)))
    return false;
  std::fprintf(stderr, "quillon: capture: handed to the running program\n");
  return true;
}

int RunCapture(const CaptureOptions& options) {
  if (HandedToRunningProgram(options)) return 0;
  const CaptureBackendChoice backend = ChooseCaptureBackend(CurrentSessionEnvironment());
  if (!backend.backend) {
    std::fprintf(stderr, "quillon: capture: %s\n", backend.error.c_str());
    return 2;
  }
  const bool portal = *backend.backend != CaptureBackend::kX11;
  // The portal and KWin need no X display; they talk over the session bus, and the
  // toolkit tells where the monitors lie.
  auto connection = portal
                        ? std::make_unique<X11Connection>(static_cast<xcb_connection_t*>(nullptr))
                        : std::make_unique<X11Connection>();
  if (!portal && !connection->ok()) {
    std::fprintf(stderr, "quillon: capture: %s\n", connection->error().c_str());
    return 1;
  }
  LazyToolkit toolkit;
  if (options.clipboard || portal) toolkit.Start();
  // A Wayland compositor takes the clipboard only from a window that has the
  // keyboard focus: from here the picture would never arrive, and the
  // command would wait for ever for another program to take it over.
  if (options.clipboard && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    std::fprintf(stderr,
                 "quillon: capture: --clipboard: on a Wayland desktop only a focused "
                 "window may set the clipboard; the program's window can (its "
                 "clipboard setting)\n");
    return 2;
  }
  QSettingsProfile profile;
  StderrUserMessages messages;
  messages.SetContext("capture");
  QtClipboard clipboard;
  DocumentServices services;
  services.profile = &profile;
  services.messages = &messages;
  if (options.clipboard) services.clipboard = &clipboard;
  const ProgramPlaces places = CurrentProgramPlaces();
  services.autoSaveFolder = DefaultAutoSaveFolder(places);
  services.userFolder = places.userFolder;
  // The finished capture is kept as the window keeps its captures.
  HistoryKeeper history(HistoryFolder(places.userFolder), profile, [](const std::string& error) {
    std::fprintf(stderr, "quillon: capture: history: %s\n", error.c_str());
  });
  services.captureFinished = [&history](CQuillonCaptureDoc& finished, const CaptureDelivery& d) {
    if (d.mode) history.KeepCapture(finished, d.mode, finished.m_rcCapture, d.title);
  };
  services.singleRun = true;  // the picture is made once and written
  CQuillonCaptureDoc doc(services);

  const std::string target = options.output.empty() ? doc.Filename : options.output;
  // -o with --format, and -o - (standard output), are exported as the command
  // line's other outputs are; otherwise the name's extension decides, as in
  // an automatic save.
  const bool exported = !options.format.empty() || IsStandardStream(target);
  const std::optional<int> choice =
      exported ? ResolveExportChoice(options.format, target, 0) : AutoSaveChoice(target);
  if (!choice || *choice == 0) {
    if (options.format.empty())
      std::fprintf(stderr, "quillon: capture: %s: the name must end in .jpg, .png, .bmp or .gif\n",
                   target.c_str());
    else
      std::fprintf(stderr, "quillon: capture: %s: %s\n", options.format.c_str(),
                   exchange_texts::kUnknownFormat);
    return 2;
  }
  if (auto refused = UnusableOutput(target, stdout)) {
    std::fprintf(stderr, "quillon: capture: %s: %s\n", target.c_str(), refused->c_str());
    return 2;
  }

  // A note while the desktop asks the user goes to standard error at once;
  // there is no one to ask a question here, the messages say what to run.
  CapturePrompts prompts;
  prompts.tell = [](const std::string& text) {
    std::fprintf(stderr, "quillon: capture: %s\n", text.c_str());
  };
  CapturePlatform platform = MakeCapturePlatform(*backend.backend, *connection, prompts);
  LazyOverlayRunner overlay(toolkit, platform.windows.get());
  CCaptureRoutines routines(doc, *platform.screen, overlay, messages);

  const int delay = options.delay >= 0 ? options.delay : CaptureDelayMs(doc.Wait);
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  if (options.kind == "full") {
    doc.m_rcCapture = routines.ScreenRect();
    routines.CaptureRepeat();
  } else if (options.kind == "monitor") {
    routines.CaptureMonitor();
  } else if (options.kind == "last") {
    // A new process has no last rectangle, so this chooses a region.
    routines.CaptureRepeat();
  } else if (options.kind == "region") {
    routines.CaptureRegion(false);
  } else {
    if (!platform.windows)
      std::fprintf(stderr,
                   "quillon: capture: this desktop lists no windows to pick from; "
                   "choose the window's rectangle as a region\n");
    routines.CaptureWindow();
  }
  if (!doc.m_pSource) {
    if (messages.count() == 0) std::fprintf(stderr, "quillon: capture: cancelled\n");
    return 1;
  }
  CaptureDelivery delivery;
  delivery.file = exported ? CaptureDelivery::File::kExport : CaptureDelivery::File::kAutoSave;
  delivery.name = exported ? target : options.output;
  delivery.exportChoice = *choice;
  delivery.standardOutput = stdout;
  delivery.clipboardAfterFile = options.clipboard;
  delivery.mode = options.kind.c_str();
  delivery.title = routines.LastWindowTitle();
  if (!FinishCapture(doc, delivery)) return 1;
  // The name written, unless standard output carried the picture itself.
  // Without -o the automatic-save name may have advanced past a taken one.
  const std::string written = options.output.empty() && !exported ? doc.LastAutoSaveFile() : target;
  if (!IsStandardStream(target)) std::printf("%s\n", written.c_str());
  std::fflush(stdout);
  // Whoever reads the output (a pipe, $(…)) has all of it now, not once the
  // history's copy is written: standard output is let go before the wait.
  if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  history.Flush();
  if (options.clipboard) ServeClipboard();
  return 0;
}

}  // namespace

int CaptureKindCommand(std::string_view kind) {
  if (kind == "region") return cmd::kCaptureRegion;
  if (kind == "window") return cmd::kCaptureWindow;
  if (kind == "full") return cmd::kCaptureFullScreen;
  if (kind == "last") return cmd::kCaptureRepeat;
  if (kind == "monitor") return cmd::kCaptureMonitor;
  return 0;
}

void AddCaptureCommand(CLI::App& app, CaptureOptions& options, int& status) {
  CLI::App* cmd = app.add_subcommand(
      "capture",
      "Capture the whole desktop, the monitor under the pointer, a region or a window, then run "
      "the picture pipeline");
  cmd->add_option("KIND", options.kind,
                  "full (every monitor), monitor (the one under the pointer), last, region or "
                  "window")
      ->required()
      ->check(CLI::IsMember({"full", "monitor", "last", "region", "window"}));
  cmd->add_option("--delay", options.delay, "Milliseconds to wait first (default: the saved delay)")
      ->check(CLI::Validator(
          [](std::string& n) { return WholeNumberProblem(n, 0, INT_MAX).value_or(""); },
          "NONNEGATIVE"));
  CLI::Option* output =
      cmd->add_option("-o,--output", options.output,
                      "File to write, format by extension (default: the next automatic-save name); "
                      "- for standard output");
  cmd->add_option("--format", options.format, exchange_texts::kFormatHelp)->needs(output);
  cmd->add_flag("--clipboard", options.clipboard,
                "Also put the picture on the clipboard and serve it until another program "
                "takes the clipboard over");
  cmd->callback([&options, &status] { status = RunCapture(options); });
}

}  // namespace quillon
