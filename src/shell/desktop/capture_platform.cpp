// SPDX-License-Identifier: MIT
#include "shell/desktop/capture_platform.h"

#include <cstdio>

#include "shell/desktop/portal/portal_screen.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_screen.h"
#include "shell/desktop/x11/x11_window_tree.h"

namespace quillon {

CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection) {
  CapturePlatform platform;
  platform.backend = backend;
  if (backend == CaptureBackend::kPortal) {
    platform.screen = std::make_unique<PortalScreen>();
  } else {
    platform.screen = std::make_unique<X11Screen>(connection);
    platform.windows = std::make_unique<X11WindowTree>(connection);
  }
  return platform;
}

CaptureBackend SessionCaptureBackend() {
  SessionEnvironment session = CurrentSessionEnvironment();
  CaptureBackendChoice choice = ChooseCaptureBackend(session);
  if (choice.backend) return *choice.backend;
  std::fprintf(stderr, "quillon: %s\n", choice.error.c_str());
  session.override.clear();
  return ChooseCaptureBackend(session).backend.value_or(CaptureBackend::kX11);
}

}  // namespace quillon
