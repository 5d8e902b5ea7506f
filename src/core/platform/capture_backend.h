// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace quillon {

// Where the screen is read from: the X server, or the desktop's screenshot
// portal (a Wayland session, where one program may not read another's pixels).
enum class CaptureBackend { kX11, kPortal };

// What the choice looks at: the session's variables and the override.
struct SessionEnvironment {
  std::string sessionType;     // XDG_SESSION_TYPE
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string x11Display;      // DISPLAY
  std::string override;        // QUILLON_CAPTURE: "x11", "portal" or empty
};

// The back end for a session, or none with the reason in `error` for an
// override that names neither.
struct CaptureBackendChoice {
  std::optional<CaptureBackend> backend;
  std::string error;
};

// The override when set; otherwise the portal in a Wayland session (the
// session type says so, or there is a Wayland display and no X display), X11
// everywhere else. Xwayland beside a Wayland session still means the portal:
// through it the X server shows only the X programs.
CaptureBackendChoice ChooseCaptureBackend(const SessionEnvironment& session);

// The session as this process's environment describes it.
SessionEnvironment CurrentSessionEnvironment();

// The environment variable that overrides the choice.
inline constexpr const char* kCaptureBackendVariable = "QUILLON_CAPTURE";

}  // namespace quillon
