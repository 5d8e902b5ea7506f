// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace quillon {

// Where the screen is read from: the X server, the desktop's screenshot
// portal (a Wayland session, where one program may not read another's
// pixels), or KWin's own screenshot interface (KDE Plasma on Wayland, where
// the installed program is allowed to use it).
enum class CaptureBackend { kX11, kPortal, kKWin };

// The desktops whose differences the program knows about.
enum class DesktopKind { kOther, kGnome, kKde, kSway };

// What the choice looks at: the session's variables and the override.
struct SessionEnvironment {
  std::string sessionType;     // XDG_SESSION_TYPE
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string x11Display;      // DISPLAY
  std::string override;        // QUILLON_CAPTURE: "x11", "portal", "kwin" or empty
  std::string currentDesktop;  // XDG_CURRENT_DESKTOP, a colon-separated list
};

// The back end for a session, or none with the reason in `error` for an
// override that names none of them.
struct CaptureBackendChoice {
  std::optional<CaptureBackend> backend;
  std::string error;
};

// Whether the session is a Wayland desktop: the session type says so, or,
// without a session type, there is a Wayland display. An X display beside it
// is Xwayland, which shows only the X programs of that desktop.
bool IsWaylandDesktop(const SessionEnvironment& session);

// The override when set; otherwise the portal on a Wayland desktop (the shell
// takes KWin's interface instead where it answers), X11 everywhere else.
CaptureBackendChoice ChooseCaptureBackend(const SessionEnvironment& session);

// The desktop named first in XDG_CURRENT_DESKTOP that the program knows.
DesktopKind DesktopOf(const SessionEnvironment& session);

// The session as this process's environment describes it.
SessionEnvironment CurrentSessionEnvironment();

// The environment variable that overrides the choice.
inline constexpr const char* kCaptureBackendVariable = "QUILLON_CAPTURE";

}  // namespace quillon
