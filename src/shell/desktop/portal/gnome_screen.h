// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <functional>
#include <string>

#include "shell/desktop/portal/portal_screen.h"

namespace quillon {

// How a grab talks to the user while it waits for the desktop: `tell` shows a
// note and returns, `ask` puts a yes-or-no question (none on the command
// line, where the message says what to run instead).
struct CapturePrompts {
  std::function<void(const std::string&)> tell;
  std::function<bool(const std::string&)> ask;
};

// GNOME's answer to "may programs outside a sandbox take screenshots", as its
// permission store keeps it (table "screenshot", id "screenshot", app "").
enum class ScreenshotPermission { kUnknown, kUnset, kYes, kNo };
ScreenshotPermission LookUpScreenshotPermission(const QDBusConnection& bus);

// The screenshot portal on GNOME, which asks the user once whether programs
// may take screenshots and keeps the answer. Before the first request the
// stored answer is read: with none, the user is told that GNOME is about to
// ask and that Allow is kept; after a Deny the grab fails at once with how to
// allow it again (the program never writes the grant itself: it would cover
// every program), and the window offers GNOME's interactive screenshot
// instead. Debian 12's portal drops a question nobody answers after 25 s
// without a word: then the stored answer is read again (a late Allow still
// counts), and the user is told what happened and asked whether to try again.
class GnomeScreen : public PortalScreen {
 public:
  explicit GnomeScreen(CapturePrompts prompts, QDBusConnection bus = QDBusConnection::sessionBus());

  ScreenGrab Grab() override;

 private:
  ScreenGrab Denied();

  CapturePrompts m_prompts;
  QDBusConnection m_bus;
};

}  // namespace quillon
