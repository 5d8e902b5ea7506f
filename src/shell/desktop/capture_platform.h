// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/capture_backend.h"
#include "platform/screen.h"
#include "platform/window_tree.h"

namespace quillon {

class X11Connection;

// The screen and the window tree a capture works with, from the session's
// back end. The portal gives pictures of the desktop only: there is no window
// tree, and `windows` is null.
struct CapturePlatform {
  CaptureBackend backend = CaptureBackend::kX11;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<WindowTree> windows;
};

// X11 works over `connection`, which must outlive the result.
CapturePlatform MakeCapturePlatform(CaptureBackend backend, X11Connection& connection);

// The back end for this session; an override naming neither is reported on
// standard error and the session decides.
CaptureBackend SessionCaptureBackend();

}  // namespace quillon
