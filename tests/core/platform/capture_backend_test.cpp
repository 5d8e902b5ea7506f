// SPDX-License-Identifier: MIT
#include "platform/capture_backend.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// Table tests for choosing how the screen is captured from the values that describe a desktop
// session. An override, the fourth value, wins over the rest; without one the session type
// decides, and without a session type a Wayland display outranks an X one, with X11 as the
// fallback. An unknown override gives an error text and no backend, and DesktopOf works
// separately, from a list of desktop names.
struct Case {
  const char* what;
  SessionEnvironment session;
  CaptureBackend expected;
};

TEST(CaptureBackendTest, TheSessionDecidesUnlessOverridden) {
  const Case cases[] = {
      {"an X11 session", {"x11", "", ":0", "", ""}, CaptureBackend::kX11},
      {"a Wayland session", {"wayland", "wayland-0", "", "", ""}, CaptureBackend::kPortal},
      {"a Wayland session with Xwayland",
       {"wayland", "wayland-0", ":0", "", ""},
       CaptureBackend::kPortal},
      {"an X11 session with a nested compositor",
       {"x11", "wayland-1", ":0", "", ""},
       CaptureBackend::kX11},
      {"no session type, only Wayland", {"", "wayland-0", "", "", ""}, CaptureBackend::kPortal},
      // Without a session type a Wayland display means a Wayland desktop,
      // and an X display beside it Xwayland.
      {"no session type, both displays", {"", "wayland-0", ":0", "", ""}, CaptureBackend::kPortal},
      {"no session type, only X", {"", "", ":5", "", ""}, CaptureBackend::kX11},
      {"a text console", {"tty", "", "", "", ""}, CaptureBackend::kX11},
      {"nothing at all", {"", "", "", "", ""}, CaptureBackend::kX11},
      {"the portal asked for on X11", {"x11", "", ":0", "portal", ""}, CaptureBackend::kPortal},
      {"X11 asked for on Wayland", {"wayland", "wayland-0", ":0", "x11", ""}, CaptureBackend::kX11},
      {"KWin asked for", {"wayland", "wayland-0", "", "kwin", ""}, CaptureBackend::kKWin},
  };
  for (const Case& c : cases) {
    const CaptureBackendChoice choice = ChooseCaptureBackend(c.session);
    // This has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(choice.backend.has_value()) << c.what;
    EXPECT_EQ(*choice.backend, c.expected) << c.what;
    EXPECT_TRUE(choice.error.empty()) << c.what;
  }
}

TEST(CaptureBackendTest, AnUnknownOverrideIsAnErrorThatNamesTheChoices) {
  // A complete Wayland session does not rescue a bad override: there is no silent fallback to the
  // portal.
  const CaptureBackendChoice choice = ChooseCaptureBackend({"wayland", "wayland-0", "", "gnome", ""});
  EXPECT_FALSE(choice.backend.has_value());
  EXPECT_EQ(choice.error, "QUILLON_CAPTURE=gnome: use x11, portal or kwin");
}

// Names are separated by colons and tried from the left, and unknown ones are passed over:
// "Unity:KDE:GNOME" skips Unity and stops at KDE, although GNOME follows. A list without a known
// name, or an empty one, gives kOther.
TEST(CaptureBackendTest, TheDesktopIsTheFirstKnownNameInTheList) {
  const struct {
    const char* currentDesktop;
    DesktopKind expected;
  } cases[] = {
      {"GNOME", DesktopKind::kGnome},       {"ubuntu:GNOME", DesktopKind::kGnome},
      {"KDE", DesktopKind::kKde},           {"sway", DesktopKind::kSway},
      {"Unity:KDE:GNOME", DesktopKind::kKde}, {"GNOME-Flashback:GNOME", DesktopKind::kGnome},
      {"XFCE", DesktopKind::kOther},        {"", DesktopKind::kOther},
  };
  for (const auto& c : cases) {
    SessionEnvironment session;
    session.currentDesktop = c.currentDesktop;
    EXPECT_EQ(DesktopOf(session), c.expected) << c.currentDesktop;
  }
}

}  // namespace
}  // namespace quillon::test
