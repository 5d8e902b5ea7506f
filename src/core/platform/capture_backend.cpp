// SPDX-License-Identifier: MIT
#include "platform/capture_backend.h"

#include <cstdlib>

namespace quillon {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

CaptureBackendChoice ChooseCaptureBackend(const SessionEnvironment& session) {
  if (session.override == "x11") return {CaptureBackend::kX11, {}};
  if (session.override == "portal") return {CaptureBackend::kPortal, {}};
  if (!session.override.empty())
    return {std::nullopt,
            std::string(kCaptureBackendVariable) + "=" + session.override + ": use x11 or portal"};
  if (session.sessionType == "wayland") return {CaptureBackend::kPortal, {}};
  if (session.sessionType == "x11") return {CaptureBackend::kX11, {}};
  // No session type (a plain terminal, a test): judge by the displays.
  if (!session.waylandDisplay.empty() && session.x11Display.empty())
    return {CaptureBackend::kPortal, {}};
  return {CaptureBackend::kX11, {}};
}

SessionEnvironment CurrentSessionEnvironment() {
  return SessionEnvironment{Variable("XDG_SESSION_TYPE"), Variable("WAYLAND_DISPLAY"),
                            Variable("DISPLAY"), Variable(kCaptureBackendVariable)};
}

}  // namespace quillon
