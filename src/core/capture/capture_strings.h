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
inline constexpr const char* kGrabAllBlack =
    "显示服务器只给出了全黑的画面（它可能不允许读取屏幕）。";

// The four hot keys: the capture menu's item texts before the accelerator,
// the messages for a combination another program holds, and the rows of the
// hot-keys dialog.
inline constexpr const char* kRegionMenuPrefix = "选定区\t";
inline constexpr const char* kWindowMenuPrefix = "窗口\t";
inline constexpr const char* kFullScreenMenuPrefix = "全屏幕\t";
inline constexpr const char* kRepeatMenuPrefix = "重复上次捕捉\t";
inline constexpr const char* kRegionInUse =
    "Quillon 不能指定“捕捉选定区域”的快捷键，\n因为该快捷键已被使用。\n";
inline constexpr const char* kWindowInUse =
    "Quillon 不能指定“捕捉窗口”的快捷键，\n因为该快捷键已被使用。\n";
inline constexpr const char* kFullScreenInUse =
    "Quillon 不能指定“捕捉屏幕”的快捷键，\n因为该快捷键已被使用。\n";
inline constexpr const char* kRepeatInUse =
    "Quillon 不能指定“重复上次捕捉”的快捷键，\n因为该快捷键已被使用。\n";
inline constexpr const char* kRegionRow = "选定区域";
inline constexpr const char* kWindowRow = "窗口";
inline constexpr const char* kFullScreenRow = "全屏幕";
inline constexpr const char* kRepeatRow = "重复上次";

// The tail of every "in use" message, the accelerator parts.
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
// A row's state: the combination works, or another program holds it (it is
// tried again every minute and whenever the dialog opens).
inline constexpr const char* kHotKeyActive = "可用";
inline constexpr const char* kHotKeyHeld = "被占用，每分钟重试";

}  // namespace quillon::capture_text
