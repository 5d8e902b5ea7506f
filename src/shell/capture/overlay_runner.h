// SPDX-License-Identifier: MIT
#pragma once

#include "capture/capture_routines.h"

namespace quillon {

class CAccessibleLookup;
class WindowTree;

// Runs the capture overlay dialog for the capture routines.
class COverlayDialogRunner : public CaptureOverlayRunner {
 public:
  // Both may be null: no window tree, no controls inside program windows.
  explicit COverlayDialogRunner(WindowTree* windows, CAccessibleLookup* lookup = nullptr)
      : m_windows(windows), m_lookup(lookup) {}
  OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) override;
  // Where the overlay has a window on every monitor (Wayland), asks them.
  std::optional<Point> LocatePointer(const std::vector<MonitorInfo>& monitors) override;

  // How long the windows wait to hear of the pointer.
  static constexpr int kPointerPatienceMs = 3000;

 private:
  WindowTree* m_windows;
  CAccessibleLookup* m_lookup;
};

}  // namespace quillon
