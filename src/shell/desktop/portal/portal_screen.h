// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QRect>

#include "platform/screen.h"

namespace quillon {

// The desktop through the screenshot portal (org.freedesktop.portal.Screenshot),
// for sessions where a program may not read the screen itself (Wayland). Each
// grab asks for a non-interactive picture of the whole desktop, takes the file
// the portal names at once (see TakeHandedFile) and keeps its pixels. Where the
// monitors lie comes from the toolkit's screens, in the picture's device pixels.
class PortalScreen : public Screen {
 public:
  explicit PortalScreen(QDBusConnection bus = QDBusConnection::sessionBus());

  int Width() const override;
  int Height() const override;
  ScreenGrab Grab() override;
  std::vector<MonitorInfo> Monitors() override;

  // How long a grab waits for the portal's answer (a desktop may first ask
  // the user for permission).
  static constexpr int kTimeoutMs = 30000;
  // The user may take a while to pick in the desktop's own interface.
  static constexpr int kInteractiveTimeoutMs = 300000;

 protected:
  // One request to the portal: the whole desktop at once, or, interactive,
  // what the user picks in the desktop's own screenshot interface.
  ScreenGrab Request(bool interactive);
  // A picture taken some other way, its size kept for Width and Height.
  ScreenGrab Keep(ScreenGrab grab);

 private:
  // Device pixels per logical pixel: as in the last picture, else the
  // largest ratio of the screens (portals picture the desktop at that).
  double Scale() const;

  QDBusConnection m_bus;
  int m_lastWidth = 0;
  int m_lastHeight = 0;
};

// The toolkit's screens as monitors in device pixels, the top-left of the
// desktop at (0, 0), each logical pixel `scale` device pixels.
std::vector<MonitorInfo> ToolkitMonitors(double scale);
// A picture as a grab, in the layout of Bitmap.
ScreenGrab GrabFromImage(const QImage& image);
// The bounding rectangle of the toolkit's screens, in logical pixels.
QRect ToolkitDesktop();

}  // namespace quillon
