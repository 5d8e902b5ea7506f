// SPDX-License-Identifier: MIT
#include "shell/desktop/capture_platform.h"

#include <QDBusConnection>
#include <cstdio>
#include <utility>

#include "platform/debug_output.h"
#include "shell/desktop/atspi/atspi_tree.h"
#include "shell/desktop/kwin/kwin_screenshot.h"
#include "shell/desktop/portal/portal_global_shortcuts.h"
#include "shell/desktop/portal/portal_screen.h"
#include "shell/desktop/wlroots/screencopy_screen.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_global_hot_keys.h"
#include "shell/desktop/x11/x11_screen.h"
#include "shell/desktop/x11/x11_window_tree.h"

namespace quillon {

namespace {

// Where there are no global hot keys (no X server) there is nothing to
// refuse: only the menu texts are written.
class NoHotKeys : public GlobalHotKeys {
 public:
  bool RegisterHotKey(int, unsigned, int) override { return true; }
  void UnregisterHotKey(int) override {}
};

// KWin's own screenshots where KWin lets this program have them; the portal
// (and its monitors and sizes) otherwise, and from the first refusal on.
class KWinOrPortalScreen : public PortalScreen {
 public:
  KWinOrPortalScreen(QDBusConnection bus, bool grabAhead)
      : PortalScreen(bus), m_bus(std::move(bus)) {
    if (grabAhead) m_ahead = std::make_unique<KWinWorkspaceRequest>(m_bus);
  }

  ScreenGrab Grab() override {
    if (!m_usePortal) {
      std::unique_ptr<KWinWorkspaceRequest> request = std::move(m_ahead);
      if (!request) request = std::make_unique<KWinWorkspaceRequest>(m_bus);
      KWinShot shot = request->Take();
      if (!shot.notAuthorized) {
        // KWin is the display server here.
        if (shot.picture.empty()) return ScreenGrab::Failed(GrabFailure::kRefused, shot.error);
        ScreenGrab grab;
        grab.picture = std::move(shot.picture);
        return Keep(std::move(grab));
      }
      DebugOutput("KWin refuses its screenshots to this program (no installed desktop entry "
                  "names org.kde.KWin.ScreenShot2): using the portal");
      m_usePortal = true;
    }
    return PortalScreen::Grab();
  }

 private:
  QDBusConnection m_bus;
  // The first picture, asked for when the screen was made.
  std::unique_ptr<KWinWorkspaceRequest> m_ahead;
  bool m_usePortal = false;
};

}  // namespace

CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection,
                                    CapturePrompts prompts, bool grabAhead) {
  const SessionEnvironment session = CurrentSessionEnvironment();
  // X11 needs no session bus.
  const QDBusConnection bus = backend == CaptureBackend::kX11
                                  ? QDBusConnection(QString())
                                  : QDBusConnection::sessionBus();
  if (backend == CaptureBackend::kPortal && session.override.empty() &&
      KWinScreenshotAvailable(bus))
    backend = CaptureBackend::kKWin;
  CapturePlatform platform;
  platform.backend = backend;
  switch (backend) {
    case CaptureBackend::kKWin:
      platform.screen = std::make_unique<KWinOrPortalScreen>(bus, grabAhead);
      break;
    case CaptureBackend::kPortal:
      if (DesktopOf(session) == DesktopKind::kGnome) {
        platform.screen = std::make_unique<GnomeScreen>(std::move(prompts), bus);
        break;
      }
      // A wlroots compositor hands over every output in its own pixels, faster
      // than its portal; the portal stays for the others, and when asked for.
      if (session.override != "portal") platform.screen = ScreencopyScreen::Open();
      if (!platform.screen) platform.screen = std::make_unique<PortalScreen>(bus);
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

std::unique_ptr<AccessibilityTree> OpenAccessibilityTree() { return std::make_unique<CAtSpiTree>(); }

DesktopHotKeys MakeDesktopHotKeys(CaptureBackend backend, X11Connection& connection,
                                  std::function<void(int)> activated) {
  DesktopHotKeys hotKeys;
  if (connection.ok()) {
    hotKeys.keys = std::make_unique<X11GlobalHotKeys>(connection, std::move(activated));
  } else if (backend != CaptureBackend::kX11 &&
             PortalGlobalShortcuts::Available(QDBusConnection::sessionBus())) {
    auto portal =
        std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), std::move(activated));
    hotKeys.portal = portal.get();
    hotKeys.keys = std::move(portal);
  } else {
    hotKeys.keys = std::make_unique<NoHotKeys>();
    // Offscreen there is no desktop to tell about; on Wayland there is.
    hotKeys.missing = backend != CaptureBackend::kX11;
  }
  return hotKeys;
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
