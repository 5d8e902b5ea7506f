// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

// Where the pointer is, on a desktop that tells no program (Wayland): a
// clear window on every monitor for a moment, and the first of them the
// pointer is over says where, as a pixel of the frozen picture whose
// monitors are given. Nothing when no window hears of the pointer within
// `patienceMs` (no pointer, or it is away from every monitor).
std::optional<Point> LocatePointerOnMonitors(const std::vector<MonitorInfo>& monitors,
                                             int patienceMs);

}  // namespace quillon
