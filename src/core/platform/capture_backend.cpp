// SPDX-License-Identifier: MIT
#include "platform/capture_backend.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace quillon {

namespace {

// Decides from a session's environment variables where the screen is read from and which desktop
// is running. CurrentSessionEnvironment gathers the variables into a plain struct and the other
// functions judge only that struct, so they give the same answer for the same values. An unset
// variable becomes an empty string, just like one set to nothing.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool IsWaylandDesktop(const SessionEnvironment& session) {
  if (session.sessionType == "wayland") return true;
  // An explicit x11 wins even when a Wayland display is also set; any other type, such as tty, is
  // settled by the display test below.
  if (session.sessionType == "x11") return false;
  return !session.waylandDisplay.empty();
}

CaptureBackendChoice ChooseCaptureBackend(const SessionEnvironment& session) {
  if (session.override == "x11") return {CaptureBackend::kX11, {}};
  if (session.override == "portal") return {CaptureBackend::kPortal, {}};
  if (session.override == "kwin") return {CaptureBackend::kKWin, {}};
  if (!session.override.empty())
    return {std::nullopt, std::string(kCaptureBackendVariable) + "=" + session.override +
                              ": use x11, portal or kwin"};
  return {IsWaylandDesktop(session) ? CaptureBackend::kPortal : CaptureBackend::kX11, {}};
}

DesktopKind DesktopOf(const SessionEnvironment& session) {
  std::istringstream names(session.currentDesktop);
  for (std::string name; std::getline(names, name, ':');) {
    // toupper is undefined for negative values, hence the unsigned char. With "ubuntu:GNOME" the
    // first name matches nothing and the second gives kGnome.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "GNOME") return DesktopKind::kGnome;
    if (name == "KDE") return DesktopKind::kKde;
    if (name == "SWAY") return DesktopKind::kSway;
  }
  return DesktopKind::kOther;
}

SessionEnvironment CurrentSessionEnvironment() {
  return SessionEnvironment{Variable("XDG_SESSION_TYPE"), Variable("WAYLAND_DISPLAY"),
                            Variable("DISPLAY"), Variable(kCaptureBackendVariable),
                            Variable("XDG_CURRENT_DESKTOP")};
}

}  // namespace quillon
