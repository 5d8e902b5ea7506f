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

#include "document/after_capture.h"
#include "document/capture_doc.h"
#include "history/capture_history.h"
#include "history/history_keeper.h"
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
#include "shell/app/pin_subcommand.h"
#include "shell/history/history_dlg.h"
#include "shell/pin/pin_board.h"
#include "shell/pin/pin_commands.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/pictures_folder.h"
#include "shell/qt/qt_translation.h"
#include "shell/qt/toolkit_start.h"
#include "shell/resources/command_ids.h"
#include "shell/resources/toolbar_icons.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_capture_commands.h"
#include "shell/view/view_text_commands.h"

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
  m_historyDlg.reset();  // a child of the window
  m_pMainFrame.reset();
  m_settingsWriter.reset();
  m_pDocument.reset();
  m_history.reset();  // writes what is still queued
  m_profile.Flush();
}

std::optional<int> CQuillonApp::InitInstance() {
  // Another start brings the window back; a command line hands it a capture.
  m_instance = std::make_unique<CSingleInstance>(
      CSingleInstance::DefaultName(), CSingleInstance::PrivateRuntimeFolder(),
      QList<QByteArray>{QByteArray::number(cmd::kRestore), QByteArray(kCaptureMessage),
                        QByteArray(kPinMessage)});
  if (m_instance->Start(cmd::kRestore) == CSingleInstance::Role::kForwarded) {
    DebugOutput("quillon: forwarded to the running instance");
    return 0;
  }
  connect(m_instance.get(), &CSingleInstance::commandReceived, this, [this](int id) {
    if (id == cmd::kRestore && m_pMainFrame) m_pMainFrame->OnCmdMsg(cmd::kRestore);
  });
  connect(m_instance.get(), &CSingleInstance::messageReceived, this,
          [this](const QList<QByteArray>& words) {
            // "pin NAME" pins the picture a command line left for it.
            if (words.size() == 2 && words[0] == kPinMessage) {
              if (std::optional<QImage> picture = TakeHandedPin(words[1]))
                m_pins->Pin(std::move(*picture));
              return;
            }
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
  m_pins = std::make_unique<PinBoard>();
  m_history = std::make_unique<HistoryKeeper>(
      HistoryFolder(places.userFolder), m_profile,
      [](const std::string& error) { DebugOutput("quillon: history: " + error); });
  services.markUpChanged = [this] { m_history->MarkUpChanged(*m_pDocument); };
  services.capturing = [this](bool running) { m_history->CaptureRunning(running); };
  // Every finished capture is kept (a pipeline run again rewrites the kept copy),
  // and pinned when "capture and pin" is on.
  services.captureFinished = [this](CQuillonCaptureDoc& doc, const CaptureDelivery& delivery) {
    if (!delivery.mode) {
      m_history->MarkUpChanged(doc);
      return;
    }
    m_history->KeepCapture(doc, delivery.mode, doc.m_rcCapture, delivery.title);
    if (m_pinCommands) m_pinCommands->Captured();
  };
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
  // Pins and the history: every finished capture is kept, and pinned when asked.
  auto pinCommands =
      std::make_unique<PinCommands>(*m_pDocument, *m_pins, m_profile, [this] { ShowHistory(); });
  m_pinCommands = pinCommands.get();
  m_pinCommands->AddToolBar(*m_pMainFrame);
  view->AddCommandHandler(std::move(capture));
  view->AddCommandHandler(std::move(pinCommands));
  view->AddCommandHandler(std::make_unique<CViewTextCommands>(*view));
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

void CQuillonApp::ShowHistory() {
  if (!m_historyDlg) {
    m_historyDlg = std::make_unique<HistoryDialog>(
        m_history->folder(), *m_pins,
        [this](const HistoryEntry& entry) {
          // Into the document as if just captured: its mark-up rewrites the entry.
          m_pDocument->OpenImage(m_pMainFrame->captureView(), entry.picturePath, nullptr);
          m_history->FollowEntry(*m_pDocument, entry.id);
        },
        m_pMainFrame.get());
  }
  m_historyDlg->Reload();
  m_historyDlg->show();
  m_historyDlg->raise();
  m_historyDlg->activateWindow();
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
