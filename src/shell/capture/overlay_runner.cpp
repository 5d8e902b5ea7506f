// SPDX-License-Identifier: MIT
#include "shell/capture/overlay_runner.h"

#include "capture/capture_strings.h"
#include "shell/capture/capture_overlay_dlg.h"
#include "shell/capture/pointer_locator.h"

namespace quillon {

OverlayOutcome COverlayDialogRunner::RunOverlay(const OverlayRequest& request, Bitmap frozen) {
  CCaptureOverlayDlg dlg(nullptr, m_windows);
  dlg.m_rcResult = request.preset;
  // Without a window tree (the desktop portal gives none) there is no window
  // to pick: the user chooses the window's rectangle as a region instead.
  dlg.m_bWindowMode = request.windowMode && m_windows;
  if (request.windowMode && !m_windows)
    dlg.SetNotice(QString::fromUtf8(capture_text::kNoWindowList));
  dlg.m_bMagnifier = request.magnifier;
  dlg.m_bMask = request.mask;
  dlg.SetFrozenPicture(std::move(frozen));
  dlg.SetMonitors(request.monitors);
  dlg.SetFrames(request.frames);
  dlg.SetAccessibleLookup(m_lookup);
  OverlayOutcome outcome;
  outcome.ok = dlg.DoModal() == CCaptureOverlayDlg::kIdOk;
  if (outcome.ok) {
    outcome.result = dlg.m_rcResult;
    outcome.picture = std::move(dlg.m_bmpResult);
    outcome.title = std::move(dlg.m_strTitle);
  }
  outcome.notExact = dlg.m_bNotExact;
  return outcome;
}

std::optional<Point> COverlayDialogRunner::LocatePointer(const std::vector<MonitorInfo>& monitors) {
  if (!CCaptureOverlayDlg::WindowPerMonitor()) return std::nullopt;
  return LocatePointerOnMonitors(monitors, kPointerPatienceMs);
}

}  // namespace quillon
