// SPDX-License-Identifier: MIT
#include "shell/capture/window_capture_commands.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <algorithm>
#include <functional>

#include "capture/capture_routines.h"
#include "capture/hot_keys.h"
#include "document/after_capture.h"
#include "document/capture_doc.h"

namespace quillon {

namespace {

// Marks a capture as running for as long as the object lives, and tells the
// document's surroundings.
class CaptureScope {
 public:
  CaptureScope(bool& flag, const std::function<void(bool)>& told) : m_flag(flag), m_told(told) {
    m_flag = true;
    if (m_told) m_told(true);
  }
  ~CaptureScope() {
    m_flag = false;
    if (m_told) m_told(false);
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  bool& m_flag;
  const std::function<void(bool)>& m_told;
};

}  // namespace

CCaptureCommands::CCaptureCommands(CQuillonCaptureDoc& doc, CaptureHost& host,
                                   CaptureRoutines& routines)
    : m_doc(doc), m_host(host), m_routines(routines) {
  for (int id = kRegionTimer; id <= kMonitorTimer; ++id) {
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

int CCaptureCommands::HideForCapture() {
  if (m_host.HasMainWindow() && m_host.IsMainWindowVisible()) return m_host.MinimizeMainWindow();
  return 0;
}

void CCaptureCommands::StartTimer(int id, int atLeastMs) {
  // restarts a running timer
  Timer(id).start(std::max(CaptureDelayMs(m_doc.Wait), atLeastMs));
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
    case cmd::kCaptureMonitor:
      timer = kMonitorTimer;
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
  // A full-screen capture is a repeat of the whole screen, and it is stored:
  // the next repeat takes the whole screen again.
  if (id == cmd::kCaptureFullScreen) m_doc.m_rcCapture = m_routines.ScreenRect();
  if (m_bCapturing || ModalLoopRunning()) {
    // The window stays while the box or dialog in the way is open (hiding it
    // would take the box along); it goes when the capture's turn comes.
    Defer(timer, true);
    return true;
  }
  StartTimer(timer, HideForCapture());
  return true;
}

void CCaptureCommands::OnHotKey(int id) {
  if (const HotKeyRow* row = FindHotKeyRow(id)) OnCommand(row->command);
}

bool CCaptureCommands::IsDeferred(int id) const {
  return std::any_of(m_deferred.begin(), m_deferred.end(),
                     [id](const Deferred& d) { return d.timer == id; });
}

bool CCaptureCommands::ModalLoopRunning() {
  return QThread::currentThread()->loopLevel() > kMainLoopLevel;
}

void CCaptureCommands::OnTimer(int id) {
  if (id < kRegionTimer || id > kMonitorTimer) return;
  Timer(id).stop();
  if (m_bCapturing || ModalLoopRunning()) {
    Defer(id, false);
    return;
  }
  std::erase_if(m_deferred, [id](const Deferred& d) { return d.timer == id; });
  Capture(id);
  ResumeDeferred();
}

void CCaptureCommands::Capture(int id) {
  const uint64_t before = m_doc.m_nSourceCount;
  {
    CaptureScope scope(m_bCapturing, m_doc.services().capturing);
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
      case kMonitorTimer:
        m_routines.CaptureMonitor();
        break;
    }
    // Everything below also runs after a cancelled capture; only a screen that
    // could not be read (already reported) saves no file.
    if (m_doc.Restore && m_host.HasMainWindow()) m_host.ShowMainWindow();
    CaptureDelivery delivery;
    delivery.view = m_host.ClipboardOwner();
    if (m_routines.LastGrabFailed()) delivery.file = CaptureDelivery::File::kNone;
    if (m_doc.m_nSourceCount != before && !m_routines.LastGrabFailed()) {
      delivery.mode = CaptureModeName(id);
      delivery.title = m_routines.LastWindowTitle();
    }
    FinishCapture(m_doc, delivery);
  }
  m_host.SetScrollSizes(m_doc.GetImageWidth(), m_doc.GetImageHeight());
}

const char* CCaptureCommands::CaptureModeName(int id) const {
  switch (id) {
    case kRegionTimer:
      return "region";
    case kWindowTimer:
      return "window";
    case kMagnifierTimer:
      return "magnifier";
    case kMonitorTimer:
      return "monitor";
    default:
      // A full-screen capture is a repeat of the whole screen.
      return m_doc.m_rcCapture == m_routines.ScreenRect() ? "full" : "last";
  }
}

void CCaptureCommands::Defer(int id, bool hideWindow) {
  // Inside a message box, a dialog or another capture: later, once.
  auto known = std::find_if(m_deferred.begin(), m_deferred.end(),
                            [id](const Deferred& d) { return d.timer == id; });
  if (known == m_deferred.end())
    m_deferred.push_back(Deferred{id, hideWindow});
  else
    known->hideWindow = known->hideWindow || hideWindow;
  ResumeDeferred();
}

void CCaptureCommands::ResumeDeferred() {
  if (m_deferred.empty() || m_bCapturing) return;
  if (ModalLoopRunning()) {
    // The loop's end is when the program's main loop is about to wait again;
    // until then nothing is started (no timer spins while a box is open).
    if (!m_loopWatch)
      if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_loopWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                              [this] {
                                if (!ModalLoopRunning()) ResumeDeferred();
                              });
    return;
  }
  disconnect(m_loopWatch);
  m_loopWatch = {};
  // The first waits its delay again (the box that was in the way has to go
  // from the screen); the others follow when it has run.
  Deferred& next = m_deferred.front();
  if (Timer(next.timer).isActive()) return;
  const int hidden = next.hideWindow ? HideForCapture() : 0;
  next.hideWindow = false;
  StartTimer(next.timer, hidden);
}

}  // namespace quillon
