// SPDX-License-Identifier: MIT
#include "capture/capture_routines.h"

#include <string>
#include <utility>

#include "capture/capture_strings.h"
#include "capture/desktop_geometry.h"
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
  // The picture first: whatever finds the pointer must not be in it.
  std::optional<ScreenGrab> grab = Freeze();
  if (!grab) return;
  const std::vector<MonitorInfo> monitors = m_screen.Monitors();
  const MonitorInfo* monitor = nullptr;
  std::optional<Point> pointer = m_screen.Pointer();
  if (!pointer) pointer = m_overlay.LocatePointer(monitors);
  if (pointer) monitor = MonitorAt(monitors, *pointer);
  for (const MonitorInfo& m : monitors)
    if (!monitor && m.primary) monitor = &m;
  if (!monitor && !monitors.empty()) monitor = &monitors.front();
  m_doc.m_rcCapture = monitor ? monitor->rect : ScreenRect();
  CutPreset(*grab, monitors, m_doc.m_rcCapture);
}

Rect CCaptureRoutines::ScreenRect() { return Rect{0, 0, m_screen.Width(), m_screen.Height()}; }

std::optional<ScreenGrab> CCaptureRoutines::Freeze() {
  if (m_settle) m_settle();
  ScreenGrab grab = m_screen.Grab();
  m_bGrabFailed = !grab.ok();
  if (m_bGrabFailed) {
    if (grab.failure != GrabFailure::kDeclined) m_messages.ShowMessage(GrabFailureMessage(grab));
    return std::nullopt;
  }
  return grab;
}

void CCaptureRoutines::CutPreset(const ScreenGrab& grab, const std::vector<MonitorInfo>& monitors,
                                 Rect preset) {
  SelectionResult s = FinishSelection({preset.left, preset.top}, {preset.right, preset.bottom},
                                      grab.picture.width, grab.picture.height);
  if (!s.ok()) return;
  Bitmap cut = CutRegion(grab.picture, monitors, grab.frames, s.clipped);
  if (cut.empty())
    m_messages.ShowMessage(capture_text::kRegionNotExact);
  else
    Accept(s.selection, cut);
}

void CCaptureRoutines::Run(const OverlayRequest& request) {
  std::optional<ScreenGrab> grab = Freeze();
  if (!grab) return;
  // A stored rectangle (right differs from left) is taken without asking.
  if (request.preset.right != request.preset.left) {
    CutPreset(*grab, m_screen.Monitors(), request.preset);
    return;
  }
  OverlayRequest interactive = request;
  interactive.preset = Rect{};
  interactive.monitors = m_screen.Monitors();
  interactive.frames = std::move(grab->frames);
  OverlayOutcome outcome = m_overlay.RunOverlay(interactive, std::move(grab->picture));
  if (outcome.ok) Accept(outcome.result, outcome.picture);
  if (outcome.notExact) m_messages.ShowMessage(capture_text::kRegionNotExact);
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
