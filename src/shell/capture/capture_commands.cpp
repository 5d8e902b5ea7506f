// SPDX-License-Identifier: MIT
#include "shell/capture/capture_commands.h"

#include "capture/capture_routines.h"
#include "capture/hot_keys.h"
#include "document/capture_doc.h"

namespace quillon {

namespace {

// Marks the pipeline as running for as long as the object lives.
class PipelineScope {
 public:
  explicit PipelineScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~PipelineScope() { m_flag = false; }
  PipelineScope(const PipelineScope&) = delete;
  PipelineScope& operator=(const PipelineScope&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

CCaptureCommands::CCaptureCommands(CQuillonCaptureDoc& doc, CaptureHost& host,
                                   CaptureRoutines& routines)
    : m_doc(doc), m_host(host), m_routines(routines) {
  for (int id = kRegionTimer; id <= kMagnifierTimer; ++id) {
    QTimer& timer = Timer(id);
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
}

QTimer& CCaptureCommands::Timer(int id) { return m_timers[static_cast<size_t>(id - 1)]; }
const QTimer& CCaptureCommands::Timer(int id) const {
  return m_timers[static_cast<size_t>(id - 1)];
}

bool CCaptureCommands::IsTimerRunning(int id) const { return Timer(id).isActive(); }
int CCaptureCommands::TimerInterval(int id) const { return Timer(id).interval(); }

void CCaptureCommands::HideForCapture() {
  if (m_host.HasMainWindow() && m_host.IsMainWindowVisible()) m_host.MinimizeMainWindow();
}

void CCaptureCommands::StartTimer(int id) {
  Timer(id).start(CaptureDelayMs(m_doc.Wait));  // restarts a running timer
}

bool CCaptureCommands::OnCommand(int id) {
  int timer = 0;
  switch (id) {
    case cmd::kCaptureRegion:
      timer = kRegionTimer;
      break;
    case cmd::kCaptureMagnifier:
      timer = kMagnifierTimer;
      break;
    case cmd::kCaptureWindow:
      timer = kWindowTimer;
      break;
    case cmd::kCaptureRepeat:
    case cmd::kCaptureFullScreen:
      timer = kRepeatTimer;
      break;
    default:
      return false;
  }
  HideForCapture();
  // A full-screen capture is a repeat of the whole screen, and it is stored:
  // the next repeat takes the whole screen again.
  if (id == cmd::kCaptureFullScreen) m_doc.m_rcCapture = m_routines.ScreenRect();
  StartTimer(timer);
  return true;
}

void CCaptureCommands::OnHotKey(int id) {
  if (const HotKeyRow* row = FindHotKeyRow(id)) OnCommand(row->command);
}

void CCaptureCommands::OnTimer(int id) {
  if (id < kRegionTimer || id > kMagnifierTimer) return;
  if (m_bInPipeline) {
    // A message box inside the pipeline lets timers through; capture after it.
    StartTimer(id);
    return;
  }
  Timer(id).stop();
  switch (id) {
    case kRegionTimer:
      m_routines.CaptureRegion(false);
      break;
    case kWindowTimer:
      m_routines.CaptureWindow();
      break;
    case kRepeatTimer:
      m_routines.CaptureRepeat();
      break;
    case kMagnifierTimer:
      m_routines.CaptureRegion(true);
      break;
  }
  // Everything below also runs after a cancelled capture; only a screen that
  // could not be read (already reported) saves no file.
  if (m_doc.Restore && m_host.HasMainWindow()) m_host.ShowMainWindow();
  {
    PipelineScope scope(m_bInPipeline);
    m_doc.ApplyEffects(m_host.ClipboardOwner());
    if (m_doc.Disk && !m_routines.LastGrabFailed()) m_doc.AutoSave("");
  }
  m_host.SetScrollSizes(m_doc.GetImageWidth(), m_doc.GetImageHeight());
}

}  // namespace quillon
