// SPDX-License-Identifier: MIT
#include "capture/capture_routines.h"

#include <string>
#include <utility>

#include "capture/capture_strings.h"
#include "capture/monitor_layout.h"
#include "capture/selection_geometry.h"
#include "document/capture_doc.h"
#include "platform/screen.h"
#include "platform/user_messages.h"

namespace quillon {

CCaptureRoutines::CCaptureRoutines(CQuillonCaptureDoc& doc, Screen& screen,
                                   CaptureOverlayRunner& overlay, UserMessages& messages,
                                   std::function<void()> settle)
    : m_doc(doc),
      m_screen(screen),
      m_overlay(overlay),
      m_messages(messages),
      m_settle(std::move(settle)) {}

void CCaptureRoutines::CaptureRegion(bool magnifier) {
  OverlayRequest request;
  request.magnifier = magnifier;
  Run(request);
}

void CCaptureRoutines::CaptureWindow() {
  OverlayRequest request;
  request.windowMode = true;
  request.mask = m_doc.Shade != 0;
  Run(request);
}

void CCaptureRoutines::CaptureRepeat() {
  OverlayRequest request;
  request.preset = m_doc.m_rcCapture;
  Run(request);
}

void CCaptureRoutines::CaptureMonitor() {
  const std::vector<MonitorInfo> monitors = m_screen.Monitors();
  const MonitorInfo* monitor = nullptr;
  if (std::optional<Point> pointer = m_screen.Pointer()) monitor = MonitorAt(monitors, *pointer);
  for (const MonitorInfo& m : monitors)
    if (!monitor && m.primary) monitor = &m;
  if (!monitor && !monitors.empty()) monitor = &monitors.front();
  OverlayRequest request;
  request.preset = monitor ? monitor->rect : ScreenRect();
  m_doc.m_rcCapture = request.preset;
  Run(request);
}

Rect CCaptureRoutines::ScreenRect() { return Rect{0, 0, m_screen.Width(), m_screen.Height()}; }

void CCaptureRoutines::Run(const OverlayRequest& request) {
  if (m_settle) m_settle();
  ScreenGrab grab = m_screen.Grab();
  m_bGrabFailed = !grab.ok();
  if (m_bGrabFailed) {
    if (grab.failure != GrabFailure::kDeclined) m_messages.ShowMessage(GrabFailureMessage(grab));
    return;
  }
  // A stored rectangle (right differs from left) is taken without asking.
  if (request.preset.right != request.preset.left) {
    const Rect& p = request.preset;
    SelectionResult s = FinishSelection({p.left, p.top}, {p.right, p.bottom}, grab.picture.width,
                                        grab.picture.height);
    if (s.ok()) Accept(s.selection, CutOut(grab.picture, s.clipped));
    return;
  }
  OverlayRequest interactive = request;
  interactive.preset = Rect{};
  interactive.monitors = m_screen.Monitors();
  OverlayOutcome outcome = m_overlay.RunOverlay(interactive, std::move(grab.picture));
  if (outcome.ok) Accept(outcome.result, outcome.picture);
}

void CCaptureRoutines::Accept(Rect result, const Bitmap& picture) {
  m_doc.m_rcCapture = result;
  m_doc.SetSourceImage(picture);
}

std::string GrabFailureMessage(const ScreenGrab& grab) {
  namespace t = capture_text;
  const std::string text = t::kGrabFailed;
  switch (grab.failure) {
    case GrabFailure::kNoDisplay:
      return text + t::kGrabNoServer;
    case GrabFailure::kAllBlack:
      return text + t::kGrabAllBlack;
    case GrabFailure::kNoPortal:
      return text + t::kGrabNoPortal;
    case GrabFailure::kCancelled:
      return text + t::kGrabCancelled;
    case GrabFailure::kTimedOut:
      return text + t::kGrabTimedOut;
    case GrabFailure::kXwayland:
      return text + t::kGrabXwayland;
    case GrabFailure::kNoPicturesFolder:
      return text + t::kGrabNoPicturesFolder;
    case GrabFailure::kPermissionDenied:
      return text + t::kGnomeDenied;
    case GrabFailure::kPermissionUnanswered:
      return text + t::kGnomeUnanswered;
    case GrabFailure::kPortalRefused:
      return text + t::kGrabPortalRefused + "（" + grab.detail + "）。";
    case GrabFailure::kNone:
    case GrabFailure::kDeclined:
    case GrabFailure::kRefused:
      break;
  }
  return text + t::kGrabRefused + "（" + grab.detail + "）。";
}

}  // namespace quillon
