// SPDX-License-Identifier: MIT
#include "shell/desktop/capture_platform.h"

#include <QDBusConnection>
#include <cstdio>
#include <utility>

#include "shell/desktop/atspi/atspi_tree.h"
#include "shell/desktop/portal/portal_global_shortcuts.h"
#include "shell/desktop/portal/portal_screen.h"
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

}  // namespace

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

std::unique_ptr<AccessibilityTree> OpenAccessibilityTree() { return std::make_unique<CAtSpiTree>(); }

DesktopHotKeys MakeDesktopHotKeys(CaptureBackend backend, X11Connection& connection,
                                  std::function<void(int)> activated) {
  DesktopHotKeys hotKeys;
  if (connection.ok()) {
    hotKeys.keys = std::make_unique<X11GlobalHotKeys>(connection, std::move(activated));
  } else if (backend == CaptureBackend::kPortal &&
             PortalGlobalShortcuts::Available(QDBusConnection::sessionBus())) {
    auto portal =
        std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), std::move(activated));
    hotKeys.portal = portal.get();
    hotKeys.keys = std::move(portal);
  } else {
    hotKeys.keys = std::make_unique<NoHotKeys>();
    // Offscreen there is no desktop to tell about; on Wayland there is.
    hotKeys.missing = backend == CaptureBackend::kPortal;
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
