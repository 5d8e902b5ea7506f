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

// A screen grab that did not work: what happened, then what to do.
inline constexpr const char* kGrabFailed = "无法读取屏幕画面：";
inline constexpr const char* kGrabRefused = "显示服务器没有交出屏幕画面";
inline constexpr const char* kGrabNoServer = "无法连接到显示服务器。请在图形桌面中运行本程序。";
inline constexpr const char* kGrabNoPortal =
    "桌面没有提供截图门户（org.freedesktop.portal.Screenshot），"
    "在这个 Wayland 会话中无法读取屏幕。\n"
    "请安装 xdg-desktop-portal 和桌面对应的后端（GNOME：xdg-desktop-portal-gnome，"
    "KDE：xdg-desktop-portal-kde，sway 等：xdg-desktop-portal-wlr），然后重新登录。";
inline constexpr const char* kGrabCancelled =
    "截图请求被取消了。如果不是您取消的，请再试一次。";
inline constexpr const char* kGrabPortalRefused = "桌面的截图门户没有交出屏幕画面";
inline constexpr const char* kPortalFailed = "门户报告请求失败";
inline constexpr const char* kGrabTimedOut =
    "桌面在 30 秒内没有回答截图请求。请确认桌面正常运行，然后再试一次。";
inline constexpr const char* kGrabAllBlack =
    "显示服务器只给出了全黑的画面（它可能不允许读取屏幕）。";
inline constexpr const char* kGrabXwayland =
    "这是 Wayland 桌面：通过 X11（Xwayland）只能看到 X 程序的窗口，读不到屏幕画面。\n"
    "请在 Wayland 会话中直接运行本程序（不要设置 QUILLON_CAPTURE=x11），"
    "它会通过桌面的截图接口读取屏幕。";
inline constexpr const char* kGrabNoPicturesFolder =
    "KDE 的截图门户要把画面存进图片文件夹，但这个文件夹不存在。\n"
    "请创建图片文件夹（通常是 ~/Pictures 或 ~/图片），或安装本程序的桌面文件，"
    "让它直接使用 KWin 的截图接口。";
// GNOME's screenshot permission, as its permission store keeps it.
inline constexpr const char* kGnomeWillAsk =
    "GNOME 将询问一次是否允许本程序截取屏幕。请在 GNOME 的对话框中选择“允许”："
    "GNOME 会记住这个选择，以后不再询问。";
inline constexpr const char* kGnomeDenied =
    "GNOME 不允许本程序截取屏幕（之前在 GNOME 的询问中选择了“拒绝”，GNOME 记住了这个回答）。\n"
    "要重新允许，请在终端运行：\n"
    "  flatpak permission-set screenshot screenshot \"\" yes\n"
    "或者通过 D-Bus 调用权限存储 org.freedesktop.impl.portal.PermissionStore 的 "
    "SetPermission（表 screenshot，编号 screenshot，程序 \"\"，值 yes）。\n"
    "也可以改用 GNOME 的交互式截图：在 GNOME 的截图界面中选择区域。";
inline constexpr const char* kGnomeUnanswered =
    "GNOME 的询问没有得到回答：桌面等了约 25 秒后放弃了这次请求。\n"
    "请再试一次，并在 GNOME 的对话框中选择“允许”（GNOME 会记住这个选择）；"
    "或者在终端运行 flatpak permission-set screenshot screenshot \"\" yes 来允许截图。";
// The questions the window asks after those (the command line only tells).
inline constexpr const char* kAskInteractive = "现在改用 GNOME 的交互式截图吗？";
inline constexpr const char* kAskAgain = "现在再问一次吗？";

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

// The hot-keys dialog's note where no global hot keys work for a program:
// the desktop does not let it grab keys (Wayland) and offers no
// GlobalShortcuts that really bind them. The commands to bind instead, then
// where this desktop binds them.
inline constexpr const char* kHotKeysUnavailable =
    "这个桌面不允许程序自己注册全局快捷键，上面的组合键只显示在菜单中，不会生效。\n"
    "请在桌面的快捷键设置中把组合键绑定到下面的命令：\n"
    "  quillon capture region    捕捉选定区域\n"
    "  quillon capture window    捕捉窗口\n"
    "  quillon capture full      捕捉全屏幕\n"
    "  quillon capture last      重复上次捕捉\n";
inline constexpr const char* kHotKeysWhereGnome =
    "GNOME：设置 › 键盘 › 键盘快捷键 › 查看及自定义快捷键 › 自定义快捷键，"
    "点“+”，填入名称、命令和组合键。";
inline constexpr const char* kHotKeysWhereKde =
    "KDE Plasma：系统设置 › 快捷键，点“添加新项 › 命令或脚本”，填入命令，再设置组合键。";
inline constexpr const char* kHotKeysWhereSway =
    "sway：在配置文件（~/.config/sway/config）中加入例如 "
    "bindsym Ctrl+Alt+r exec quillon capture region，然后 swaymsg reload。";
inline constexpr const char* kHotKeysWhereOther = "在桌面的键盘快捷键设置中添加自定义命令。";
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
