// SPDX-License-Identifier: MIT
#include "shell/capture/overlay_runner.h"

#include "shell/capture/capture_overlay_dlg.h"

namespace quillon {

OverlayOutcome COverlayDialogRunner::RunOverlay(const OverlayRequest& request, Bitmap frozen) {
  CCaptureOverlayDlg dlg(nullptr, m_windows);
  dlg.m_rcResult = request.preset;
  dlg.m_bWindowMode = request.windowMode;
  dlg.m_bMagnifier = request.magnifier;
  dlg.m_bMask = request.mask;
  dlg.SetFrozenPicture(std::move(frozen));
  dlg.SetMonitors(request.monitors);
  dlg.SetAccessibleLookup(m_lookup);
  OverlayOutcome outcome;
  outcome.ok = dlg.DoModal() == CCaptureOverlayDlg::kIdOk;
  if (outcome.ok) {
    outcome.result = dlg.m_rcResult;
    outcome.picture = std::move(dlg.m_bmpResult);
  }
  return outcome;
}

}  // namespace quillon
