// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/capture_backend.h"
#include "platform/screen.h"
#include "platform/window_tree.h"
#include "shell/portal/gnome_screen.h"

namespace quillon {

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
CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection,
                                    CapturePrompts prompts = {});

// The back end for this session; an override naming none is reported on
// standard error and the session decides.
CaptureBackend SessionCaptureBackend();

}  // namespace quillon
