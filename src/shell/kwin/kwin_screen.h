// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>

#include "shell/portal/portal_screen.h"

namespace quillon {

// The desktop through KWin's own screenshot interface (org.kde.KWin.ScreenShot2),
// which hands the raw pixels of every output over a pipe, without a file and
// without the pointer. KWin lets only programs whose installed desktop entry
// names the interface (X-KDE-DBUS-Restricted-Interfaces) use it; where it
// refuses this program, every grab goes through the screenshot portal instead.
// Monitors and sizes are the portal screen's.
class KWinScreen : public PortalScreen {
 public:
  explicit KWinScreen(QDBusConnection bus = QDBusConnection::sessionBus());

  // Whether KWin offers the interface at a version that pictures the whole
  // desktop (CaptureWorkspace, version 3 and later).
  static bool Available(const QDBusConnection& bus);

  ScreenGrab Grab() override;

  // Whether KWin refused this program, so grabs go through the portal.
  bool UsesPortal() const { return m_usePortal; }

  static constexpr int kTimeoutMs = 10000;

 private:
  ScreenGrab GrabWorkspace();

  QDBusConnection m_bus;
  bool m_usePortal = false;
};

}  // namespace quillon
