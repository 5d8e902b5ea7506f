// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <vector>

#include "shell/resources/command_ids.h"

namespace quillon {

class CDocumentObserver;
class CQuillonCaptureDoc;
class CaptureRoutines;

// What the image view lends the capture commands: the main window, its own
// scroll area and itself as the clipboard owner.
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;
  virtual bool HasMainWindow() const = 0;
  virtual bool IsMainWindowVisible() const = 0;
  // Minimises the main window without activating it.
  virtual void MinimizeMainWindow() = 0;
  // Shows the main window normally, also when it was hidden in the tray.
  virtual void ShowMainWindow() = 0;
  virtual void SetScrollSizes(int width, int height) = 0;
  virtual CDocumentObserver* ClipboardOwner() = 0;
};

// The five capture commands and the four one-shot capture timers of the
// image view. A command gets the main window out of the way and starts its
// timer for "Wait" milliseconds (a running timer restarts); when it fires, the
// capture runs, then the main window comes back, the pipeline runs, the
// picture is saved automatically and the view's scroll sizes follow.
//
// One capture runs at a time, and none inside a modal loop of the program (a
// message box, a dialog, a drag): a command given or a timer that fires
// meanwhile is deferred, and its timer started, once, when the capture or the
// loop has ended, in the order the captures were asked for. Nothing runs
// while it waits, and the main window stays until its turn comes.
class CCaptureCommands : public QObject {
 public:
  enum TimerId {
    kRegionTimer = 1,
    kWindowTimer = 2,
    kRepeatTimer = 3,
    kMagnifierTimer = 4,
    kMonitorTimer = 5,  // the monitor under the pointer (beyond the menu's four)
  };
  // The nesting of event loops with only the program's main loop running.
  static constexpr int kMainLoopLevel = 1;

  CCaptureCommands(CQuillonCaptureDoc& doc, CaptureHost& host, CaptureRoutines& routines);

  // Runs a capture command; false for any other id.
  bool OnCommand(int id);
  // Runs the command of hot key 1001..1004; other ids are ignored.
  void OnHotKey(int id);
  // The dispatch of a capture timer (what its expiry runs).
  void OnTimer(int id);

  // Minimises a visible main window without activating it.
  void HideForCapture();

  bool IsTimerRunning(int id) const;
  int TimerInterval(int id) const;
  // Whether a capture waits for a capture or a modal loop to end.
  bool IsDeferred(int id) const;

 private:
  void StartTimer(int id);
  QTimer& Timer(int id);
  const QTimer& Timer(int id) const;
  void Capture(int id);
  static bool ModalLoopRunning();
  // `hideWindow`: the main window has not been got out of the way yet.
  void Defer(int id, bool hideWindow);
  // Starts the first deferred capture's timer when nothing is in its way,
  // else waits for the modal loop to end.
  void ResumeDeferred();

  CQuillonCaptureDoc& m_doc;
  CaptureHost& m_host;
  CaptureRoutines& m_routines;
  std::array<QTimer, 5> m_timers;
  bool m_bCapturing = false;
  struct Deferred {
    int timer;
    bool hideWindow;
  };
  std::vector<Deferred> m_deferred;  // in the order asked for
  QMetaObject::Connection m_loopWatch;
};

}  // namespace quillon
