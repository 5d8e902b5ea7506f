// SPDX-License-Identifier: MIT
#pragma once

// Every text the capture code shows.
namespace quillon::capture_text {

// The overlay's window title in window mode, and its help line in crop mode.
inline constexpr const char* kOverlayTitle = "Capture";
inline constexpr const char* kCropHelp =
    "右击或按 Z 键 - 缩放开/关    微调 - 使用箭头键/回车     Esc - 取消";

// The overlay's foot line where window capture has no window list to pick
// from (a Wayland desktop gives none): what the user gets instead.
inline constexpr const char* kNoWindowList =
    "这个桌面不提供窗口列表，无法自动选取窗口：请框选窗口所在的区域    Esc - 取消";

// A screen grab that did not work.
inline constexpr const char* kGrabFailed = "无法读取屏幕画面：";
inline constexpr const char* kGrabRefused = "显示服务器没有交出屏幕画面";
inline constexpr const char* kGrabNoServer = "无法连接到显示服务器。";
inline constexpr const char* kGrabNoPortal =
    "桌面没有提供截图门户（org.freedesktop.portal.Screenshot），"
    "在这个 Wayland 会话中无法读取屏幕。";
inline constexpr const char* kGrabCancelled = "截图请求被取消了。";
// A rectangle across monitors the desktop's picture shows at different
// densities: no cut of it would be what the user saw.
inline constexpr const char* kRegionNotExact =
    "这个区域跨越了缩放比例不同的显示器，而桌面交出的画面无法准确裁出它，所以没有保存。";
inline constexpr const char* kGrabPortalRefused = "桌面的截图门户没有交出屏幕画面";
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

// The hot-keys dialog's note where the desktop does not let a program hold
// global hot keys (a Wayland session whose portal has no GlobalShortcuts).
inline constexpr const char* kHotKeysUnavailable =
    "这个桌面不允许程序自己注册全局快捷键（Wayland 会话，桌面门户也没有提供 GlobalShortcuts "
    "接口），上面的组合键只显示在菜单中，不会生效。\n"
    "可以在桌面的键盘快捷键设置中把组合键绑定到下面的命令：\n"
    "  quillon capture region    捕捉选定区域\n"
    "  quillon capture window    捕捉窗口\n"
    "  quillon capture full      捕捉全屏幕\n"
    "  quillon capture last      重复上次捕捉";
// Where the portal's GlobalShortcuts hold the combinations: the desktop
// shows and may change them; each row's trigger as the desktop reports it.
inline constexpr const char* kHotKeysByDesktop =
    "全局快捷键由桌面管理（GlobalShortcuts 门户），可以在桌面的设置中更改。当前：";
inline constexpr const char* kHotKeyNotBound = "未绑定";
// The four captures as the desktop lists them among its shortcuts.
inline constexpr const char* kRegionShortcut = "捕捉选定区域";
inline constexpr const char* kWindowShortcut = "捕捉窗口";
inline constexpr const char* kFullScreenShortcut = "捕捉全屏幕";
inline constexpr const char* kRepeatShortcut = "重复上次捕捉";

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
