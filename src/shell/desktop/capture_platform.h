// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "platform/accessibility_tree.h"
#include "platform/capture_backend.h"
#include "platform/global_hot_keys.h"
#include "platform/screen.h"
#include "platform/window_tree.h"
#include "shell/desktop/portal/gnome_screen.h"

namespace quillon {

class PortalGlobalShortcuts;
class X11Connection;

// The screen and the window tree a capture works with, from the session's
// back end. The portal and KWin give pictures of the desktop only: there is
// no window tree, and `windows` is null.
struct CapturePlatform {
  CaptureBackend backend = CaptureBackend::kX11;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<WindowTree> windows;
};

// X11 works over `connection`, which must outlive the result. The portal
// becomes KWin's own interface where KWin offers it (unless the portal was
// asked for), and on GNOME handles its screenshot permission with `prompts`.
// With `grabAhead` the first grab follows at once: a back end whose picture
// comes from another process asks for it now, and the caller's start-up
// (the toolkit, its Wayland connection) runs while that process works.
CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection,
                                    CapturePrompts prompts = {}, bool grabAhead = false);

// The accessibility tree the window picker looks into program windows with
// (the AT-SPI2 bus).
std::unique_ptr<AccessibilityTree> OpenAccessibilityTree();

// The global hot keys of a back end: X11 where there is an X connection, the
// portal's shortcuts where the portal offers them, else none.
struct DesktopHotKeys {
  std::unique_ptr<GlobalHotKeys> keys;  // never null
  PortalGlobalShortcuts* portal = nullptr;  // `keys`, where the portal holds them
  // A desktop that should have hot keys offers none (Wayland without the portal's).
  // Where the portal holds them, see also PortalGlobalShortcuts::Bound.
  bool missing = false;
};
// Each key's activation calls `activated` with its id; X11 works over
// `connection`, which must outlive the result.
DesktopHotKeys MakeDesktopHotKeys(CaptureBackend backend, X11Connection& connection,
                                  std::function<void(int)> activated);

// The back end for this session; an override naming none is reported on
// standard error and the session decides.
CaptureBackend SessionCaptureBackend();

}  // namespace quillon
