// SPDX-License-Identifier: MIT
#include "shell/capture/capture_platform.h"

#include <cstdio>

#include "shell/kwin/kwin_screen.h"
#include "shell/portal/portal_screen.h"
#include "shell/x11/x11_connection.h"
#include "shell/x11/x11_screen.h"
#include "shell/x11/x11_window_tree.h"

namespace quillon {

// Settles which back end a session uses and builds the objects that read its desktop.
// SessionCaptureBackend makes the choice from the environment, and MakeCapturePlatform turns a
// choice into a screen and, on X11 alone, a window tree. The back end passed in is a request, so
// the result records the one built.
CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection,
                                    CapturePrompts prompts) {
  const SessionEnvironment session = CurrentSessionEnvironment();
  const QDBusConnection bus = QDBusConnection::sessionBus();
  // Runs before the result records the back end, so a portal request that becomes KWin is reported
  // as KWin. Any override in the session keeps the portal.
  if (backend == CaptureBackend::kPortal && session.override.empty() && KWinScreen::Available(bus))
    backend = CaptureBackend::kKWin;
  CapturePlatform platform;
  platform.backend = backend;
  switch (backend) {
    case CaptureBackend::kKWin:
      platform.screen = std::make_unique<KWinScreen>(bus);
      break;
    case CaptureBackend::kPortal:
      if (DesktopOf(session) == DesktopKind::kGnome)
        platform.screen = std::make_unique<GnomeScreen>(std::move(prompts), bus);
      else
        platform.screen = std::make_unique<PortalScreen>(bus);
      break;
    case CaptureBackend::kX11: {
      auto screen = std::make_unique<X11Screen>(connection);
      screen->SetWaylandDesktop(IsWaylandDesktop(session), session.override == "x11");
      platform.screen = std::move(screen);
      platform.windows = std::make_unique<X11WindowTree>(connection);
      break;
    }
  }
  return platform;
}

CaptureBackend SessionCaptureBackend() {
  SessionEnvironment session = CurrentSessionEnvironment();
  CaptureBackendChoice choice = ChooseCaptureBackend(session);
  if (choice.backend) return *choice.backend;
  std::fprintf(stderr, "quillon: %s\n", choice.error.c_str());
  // Without the override the second choice rests on the session alone, and X11 is the last resort
  // when that finds none either.
  session.override.clear();
  return ChooseCaptureBackend(session).backend.value_or(CaptureBackend::kX11);
}

}  // namespace quillon
