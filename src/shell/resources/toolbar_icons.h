// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace quillon {

// The 16 x 15 toolbar picture of a command, drawn by the program; a null icon
// for commands without a button.
QIcon ToolBarIcon(int commandId);

// The program's own icon (window, tray and desktop file).
QIcon ProgramIcon();

}  // namespace quillon
