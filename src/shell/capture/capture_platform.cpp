// SPDX-License-Identifier: MIT
#include "shell/capture/capture_platform.h"

#include <cstdio>

#include "shell/portal/portal_screen.h"
#include "shell/wlroots/screencopy_screen.h"
#include "shell/x11/x11_connection.h"
#include "shell/x11/x11_screen.h"
#include "shell/x11/x11_window_tree.h"

namespace quillon {

CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection) {
  CapturePlatform platform;
  platform.backend = backend;
  if (backend == CaptureBackend::kPortal) {
    // A wlroots compositor hands over every output in its own pixels, faster
    // than its portal; the portal stays for the others, and when asked for.
    if (CurrentSessionEnvironment().override != "portal") platform.screen = ScreencopyScreen::Open();
    if (!platform.screen) platform.screen = std::make_unique<PortalScreen>();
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
