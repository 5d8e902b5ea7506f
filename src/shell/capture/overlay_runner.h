// SPDX-License-Identifier: MIT
#pragma once

#include "capture/capture_routines.h"

namespace quillon {

class WindowTree;

// Runs the capture overlay dialog for the capture routines.
class COverlayDialogRunner : public CaptureOverlayRunner {
 public:
  explicit COverlayDialogRunner(WindowTree* windows) : m_windows(windows) {}
  OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) override;

 private:
  WindowTree* m_windows;
};

}  // namespace quillon
