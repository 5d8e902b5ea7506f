// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPrinter>
#include <QTimer>
#include <memory>
#include <optional>

#include "codecs/parallel_bands.h"
#include "platform/thread_count.h"
#include "platform/thread_pool.h"
#include "shell/qt/command_target.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_clipboard.h"
#include "shell/qt/qt_text_rasterizer.h"
#include "shell/qt/qt_user_messages.h"
#include "shell/qt/qt_wait_cursor.h"

namespace quillon {

class HistoryDialog;
class HistoryKeeper;
class CMainFrame;
class PinBoard;
class PinCommands;
class CQuillonCaptureDoc;
class CSingleInstance;
class CQuitSignals;
class CSettingsWriter;

// The application: one instance per user and display, the document with every
// setting, the main window. Settings are written a moment after they change,
// when the document goes (exit commands, SIGTERM) and when the desktop
// session ends.
class CQuillonApp : public QObject, public CCommandTarget {
  Q_OBJECT

 public:
  // Messages go to message boxes, or to `messages` when one is given (a test
  // harness that reads them).
  explicit CQuillonApp(UserMessages* messages = nullptr);
  ~CQuillonApp() override;

  // Starts the program; an exit status when this start ends at once (another
  // instance was told to show its window).
  std::optional<int> InitInstance();

  CMainFrame* mainFrame() const { return m_pMainFrame.get(); }
  CQuillonCaptureDoc* document() const { return m_pDocument.get(); }
  // The printer settings shared by print setup and printing (made on first use).
  QPrinter& printer();

  bool OnCommand(int id) override;
  bool HandlesCommand(int id) const override;

 private:
  void WriteSettingsNow();
  // The capture history's window, made when first asked for.
  void ShowHistory();

  // The pipeline's pictures are shared among every core in row bands.
  ThreadPool m_threads{ThreadCount()};
  ScopedThreadPool m_useThreads{&m_threads};
  QSettingsProfile m_profile;
  QtUserMessages m_messages;
  UserMessages* m_pMessages;  // m_messages or the one given
  QtTextRasterizer m_textRasterizer;
  QtWaitCursor m_waitCursor;
  QtClipboard m_clipboard;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<CQuitSignals> m_quitSignals;
  std::unique_ptr<CSingleInstance> m_instance;
  std::unique_ptr<PinBoard> m_pins;
  std::unique_ptr<HistoryKeeper> m_history;  // before the document, which tells it
  std::unique_ptr<CQuillonCaptureDoc> m_pDocument;
  std::unique_ptr<CSettingsWriter> m_settingsWriter;
  // A moment after the last change of the shown picture, the files saved of
  // it are written again (a drawn stroke is one write, not one per move).
  QTimer m_savedFilesDelay;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  std::unique_ptr<HistoryDialog> m_historyDlg;  // made when first shown
  PinCommands* m_pinCommands = nullptr;         // owned by the image view
};

// The program's window: runs until an exit command; returns the exit status.
int RunProgramWindow(int argc, char** argv);

}  // namespace quillon
