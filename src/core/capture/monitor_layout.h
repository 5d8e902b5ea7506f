// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

// The monitors of an X desktop from the two lists its server keeps: RandR's
// monitors, or the Xinerama heads where those are more (a server nesting
// several heads reports them to Xinerama and one monitor to RandR). Monitors
// are kept inside the desktop; an empty choice is one monitor covering it.
std::vector<MonitorInfo> ChooseMonitors(std::vector<MonitorInfo> randr,
                                        std::vector<MonitorInfo> xinerama, Rect desktop);

// The monitor that holds p, else the one nearest to it; null without monitors.
const MonitorInfo* MonitorAt(const std::vector<MonitorInfo>& monitors, Point p);

}  // namespace quillon
