// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

namespace quillon {

// One command's status-bar prompt and tooltip (empty when it has none).
struct CommandString {
  int id;
  const char* prompt;
  const char* tooltip;
};

// One menu item; id 0 is a separator. A tab in the text starts the shortcut.
struct MenuItem {
  int id;
  const char* text;
};

struct MenuPopup {
  const char* title;
  std::span<const MenuItem> items;
};

// One accelerator: a key in Qt's portable key-sequence text.
struct Accelerator {
  int id;
  const char* key;
};

// Menu 128, the tray menu 136 (one popup), toolbar 128 (0 = separator) and
// accelerator table 128. Everything the window shows is built from these.
std::span<const MenuPopup> MainMenu();
std::span<const MenuItem> TrayMenu();
std::span<const int> ToolBarButtons();
std::span<const Accelerator> Accelerators();

// The prompt and tooltip of a command; null when it has none.
const CommandString* FindCommandString(int id);

// Every command id of the menus, toolbar and accelerators, once each, in order
// of first appearance.
std::vector<int> AllCommandIds();

inline constexpr const char* kIdleStatusText = "就绪";
// The lock indicators' tooltip where the desktop does not tell a program the
// lock keys' state (only the X server shows its keyboard lights).
inline constexpr const char* kNoLockStateText =
    "这个桌面不告诉程序 Caps Lock、Num Lock 和 Scroll Lock 的状态";
inline constexpr const char* kProductName = "Quillon";

}  // namespace quillon
