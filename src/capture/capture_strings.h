// SPDX-License-Identifier: MIT
#pragma once

// Every text the capture code shows.
namespace quillon::capture_text {

// The overlay's window title in window mode, and its help line in crop mode.
inline constexpr const char* kOverlayTitle = "Capture";
inline constexpr const char* kCropHelp =
    "右击或按 Z 键 - 缩放开/关    微调 - 使用箭头键/回车     Esc - 取消";

// A screen grab that did not work.
inline constexpr const char* kGrabFailed = "无法读取屏幕画面：";
inline constexpr const char* kGrabRefused = "显示服务器没有交出屏幕画面";
inline constexpr const char* kGrabNoServer = "无法连接到显示服务器。";
inline constexpr const char* kGrabAllBlack = "显示服务器只给出了全黑的画面（它可能不允许读取屏幕）。";

// The hot keys: the tail of every "in use" message, the accelerator parts.
inline constexpr const char* kHotKeyInUseTail = "\n转到菜单「设置 - 快捷键」设置其他组合键。";
inline constexpr const char* kAltPart = "Alt + ";
inline constexpr const char* kCtrlPart = "Ctrl + ";
inline constexpr const char* kShiftPart = "Shift + ";
inline constexpr const char* kWinPart = "Windows + ";

// The hot-keys dialog.
inline constexpr const char* kHotKeysTitle = "快捷键";
inline constexpr const char* kWinKey = "Win 键";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kCtrlColumn = "Ctrl";
inline constexpr const char* kShiftColumn = "Shift";
inline constexpr const char* kAltColumn = "Alt";
inline constexpr const char* kWinColumn = "Win";

}  // namespace quillon::capture_text
