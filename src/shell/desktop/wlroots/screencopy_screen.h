// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"

struct wl_display;

namespace quillon {

// The desktop of a wlroots compositor (sway and its kin) through its screen
// copy protocol: every output's frame in the output's own device pixels, and
// where the outputs lie in logical pixels (xdg-output). The picture of the
// whole desktop draws every output at the largest scale, enlarging the others
// with bilinear filtering (what the compositor's own grabber does), and
// the outputs' frames come along, so a rectangle on one output is cut from
// its own pixels. It talks to the compositor over a connection of its own,
// apart from the toolkit's.
class ScreencopyScreen : public Screen {
 public:
  // The session's compositor, when it offers the screen copy and output
  // geometry; null otherwise (the caller falls back to the portal).
  static std::unique_ptr<ScreencopyScreen> Open();
  ~ScreencopyScreen() override;
  ScreencopyScreen(const ScreencopyScreen&) = delete;
  ScreencopyScreen& operator=(const ScreencopyScreen&) = delete;

  int Width() const override;
  int Height() const override;
  ScreenGrab Grab() override;
  std::vector<MonitorInfo> Monitors() override;

  // How long a grab waits for the compositor's frames.
  static constexpr int kTimeoutMs = 30000;

  struct Globals;

 private:
  explicit ScreencopyScreen(wl_display* display);
  // The outputs' logical rectangles and scales, as the compositor says now.
  void Refresh();

  wl_display* m_display;
  std::unique_ptr<Globals> m_globals;
};

}  // namespace quillon
