// SPDX-License-Identifier: MIT
#include "shell/app/quillon_app.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

#include "document/capture_doc.h"
#include "platform/debug_output.h"
#include "platform/program_folder.h"
#include "shell/app/about_dlg.h"
#include "shell/app/capture_subcommand.h"
#include "shell/app/main_frame.h"
#include "shell/app/quit_signals.h"
#include "shell/app/settings_writer.h"
#include "shell/app/single_instance.h"
#include "shell/app/system_tray.h"
#include "shell/capture/capture_controller.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/pictures_folder.h"
#include "shell/qt/qt_translation.h"
#include "shell/qt/toolkit_start.h"
#include "shell/resources/command_ids.h"
#include "shell/resources/toolbar_icons.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_capture_commands.h"

namespace quillon {

namespace {

// How long after the last change of the picture its saved files are written.
constexpr int kSavedFilesDelayMs = 400;

}  // namespace

CQuillonApp::CQuillonApp(UserMessages* messages)
    : m_pMessages(messages ? messages : &m_messages) {}

CQuillonApp::~CQuillonApp() {
  // The files saved of the picture get its last changes while the window can
  // still tell a failure; the window goes next (tray icon removed), then the
  // document, which writes every setting, then the profile, which stores them.
  if (m_pDocument) m_pDocument->RewriteSavedFiles();
  m_pMainFrame.reset();
  m_settingsWriter.reset();
  m_pDocument.reset();
  m_profile.Flush();
}

std::optional<int> CQuillonApp::InitInstance() {
  // Another start brings the window back; a command line hands it a capture.
  m_instance = std::make_unique<CSingleInstance>(
      CSingleInstance::DefaultName(), CSingleInstance::PrivateRuntimeFolder(),
      QList<QByteArray>{QByteArray::number(cmd::kRestore), QByteArray(kCaptureMessage)});
  if (m_instance->Start(cmd::kRestore) == CSingleInstance::Role::kForwarded) {
    DebugOutput("quillon: forwarded to the running instance");
    return 0;
  }
  connect(m_instance.get(), &CSingleInstance::commandReceived, this, [this](int id) {
    if (id == cmd::kRestore && m_pMainFrame) m_pMainFrame->OnCmdMsg(cmd::kRestore);
  });
  connect(m_instance.get(), &CSingleInstance::messageReceived, this,
          [this](const QList<QByteArray>& words) {
            // "capture KIND" runs that capture as the program's own hot key would.
            const int id = words.size() == 2 && words[0] == kCaptureMessage
                               ? CaptureKindCommand(words[1].toStdString())
                               : 0;
            if (id && m_pMainFrame) m_pMainFrame->OnCmdMsg(id);
          });

  DocumentServices services;
  services.profile = &m_profile;
  services.messages = m_pMessages;
  services.waitCursor = &m_waitCursor;
  services.clipboard = &m_clipboard;
  services.textRasterizer = &m_textRasterizer;
  const ProgramPlaces places = CurrentProgramPlaces();
  services.autoSaveFolder = DefaultAutoSaveFolder(places);
  services.userFolder = places.userFolder;
  m_savedFilesDelay.setSingleShot(true);
  m_savedFilesDelay.setInterval(kSavedFilesDelayMs);
  services.savedFilesStale = [this] { m_savedFilesDelay.start(); };
  m_pDocument = std::make_unique<CQuillonCaptureDoc>(std::move(services));
  connect(&m_savedFilesDelay, &QTimer::timeout, this, [this] {
    m_pDocument->RewriteSavedFiles();
    DebugOutput("quillon: saved files rewritten");
  });
  m_settingsWriter =
      std::make_unique<CSettingsWriter>(*m_pDocument, [this] { WriteSettingsNow(); });

  m_pMainFrame = std::make_unique<CMainFrame>(m_pDocument.get(), this);
  m_messages.SetParent(m_pMainFrame.get());
  // The capture commands, timers and hot keys belong to the image view.
  CQuillonCaptureView* view = m_pMainFrame->captureView();
  auto capture = std::make_unique<CViewCaptureCommands>(*view, *m_pDocument, m_profile,
                                                        *m_pMessages, m_pMainFrame->menuBar());
  capture->controller().RegisterHotKeys();
  view->AddCommandHandler(std::move(capture));
  view->SetPrinterSource([this]() -> QPrinter& { return printer(); });
  connect(m_pMainFrame.get(), &CMainFrame::exitRequested, qApp, &QCoreApplication::quit,
          Qt::QueuedConnection);

  m_quitSignals = std::make_unique<CQuitSignals>();
  connect(m_quitSignals.get(), &CQuitSignals::quitRequested, this,
          [this] { m_pMainFrame->OnCmdMsg(cmd::kExit); });
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { WriteSettingsNow(); });

  const bool startInTray = m_profile.GetProfileInt("Settings", "StartTray", 0) != 0;
  m_pMainFrame->ShowAtStart(startInTray);
  DebugOutput(std::string("quillon: ready window=") +
              (m_pMainFrame->isVisible() ? "shown" : "hidden") +
              " tray=" + (m_pMainFrame->tray() && m_pMainFrame->tray()->IsEnabled() ? "yes" : "no"));
  return std::nullopt;
}

void CQuillonApp::WriteSettingsNow() {
  if (m_pDocument) m_pDocument->WriteSettings();
  m_profile.Flush();
}

QPrinter& CQuillonApp::printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  return *m_printer;
}

bool CQuillonApp::HandlesCommand(int id) const {
  return id == cmd::kAppAbout || id == cmd::kPrintSetup;
}

bool CQuillonApp::OnCommand(int id) {
  if (id == cmd::kAppAbout) {
    CAboutDlg about(m_pMessages, m_pMainFrame.get());
    about.DoModal();
    return true;
  }
  if (id == cmd::kPrintSetup) {
    QPageSetupDialog setup(&printer(), m_pMainFrame.get());
    setup.exec();
    return true;
  }
  return false;
}

namespace {

bool XDisplayReachable() {
  if (!std::getenv("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

int RunProgramWindow(int argc, char** argv) {
  // Without a display the toolkit would abort; say what is wrong instead.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("WAYLAND_DISPLAY") && !XDisplayReachable()) {
    std::fputs("quillon: cannot open the X display to show the window on; "
               "the subcommands work without one, see quillon --help\n",
               stderr);
    return 1;
  }
  CQuitSignals::BlockSignals();
  std::optional<ToolkitStartGuard> starting(std::in_place, ToolkitMessages::kOnStandardError);
  QApplication app(argc, argv);
  starting.reset();
  QApplication::setOrganizationName(QStringLiteral("Quillon"));
  QApplication::setApplicationName(QStringLiteral("Quillon"));
  QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(QUILLON_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(DialogFont());
  // Closing the window hides it; only the exit commands end the program.
  QApplication::setQuitOnLastWindowClosed(false);

  const CQtTranslation qtTexts;
  CQuillonApp program;
  if (std::optional<int> status = program.InitInstance()) return *status;
  return QApplication::exec();
}

}  // namespace quillon
