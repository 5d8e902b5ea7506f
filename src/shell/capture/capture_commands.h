// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <array>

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
class CCaptureCommands : public QObject {
 public:
  enum TimerId { kRegionTimer = 1, kWindowTimer = 2, kRepeatTimer = 3, kMagnifierTimer = 4 };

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

 private:
  void StartTimer(int id);
  QTimer& Timer(int id);
  const QTimer& Timer(int id) const;

  CQuillonCaptureDoc& m_doc;
  CaptureHost& m_host;
  CaptureRoutines& m_routines;
  std::array<QTimer, 4> m_timers;
  bool m_bInPipeline = false;
};

}  // namespace quillon
