// SPDX-License-Identifier: MIT
#pragma once

// The texts of the pinned pictures and the capture history, in one place.
namespace quillon::pin_text {

// Holds the Chinese user-interface texts as UTF-8 constants, which the pin code turns into QString
// with fromUtf8. An & marks the letter that follows as the access key, and in a menu the part
// after a tab is shown as the shortcut.
inline constexpr const char* kCopy = "复制(&C)\tCtrl+C";
inline constexpr const char* kSave = "保存(&S)...";
// The Esc here is display text; PinWindow::keyPressEvent does the work, so change both together.
inline constexpr const char* kClose = "关闭(&X)\tEsc";
inline constexpr const char* kCloseAll = "全部关闭(&A)";
inline constexpr const char* kSaveTitle = "保存钉住的图像";
inline constexpr const char* kPinTitle = "钉在屏幕上";
// Shown by PinBoard::Pin in a message box titled kPinTitle, once per board.
inline constexpr const char* kNoStayingAbove =
    "这个 Wayland 会话不允许程序让自己的窗口总在最前面：钉住的图像显示为普通窗口，"
    "其他窗口可以盖住它。";
inline constexpr const char* kPinCommand = "钉在屏幕上";
inline constexpr const char* kPinPrompt = "把图像钉在屏幕上，总在其他窗口前面";
inline constexpr const char* kCaptureAndPin = "捕捉后钉住";
inline constexpr const char* kCaptureAndPinPrompt = "每次捕捉之后把图像钉在屏幕上";
inline constexpr const char* kHistoryCommand = "捕捉历史";
inline constexpr const char* kHistoryPrompt = "查看以前捕捉的图像";
inline constexpr const char* kToolBarTitle = "钉住与历史";

// The capture history's window.
inline constexpr const char* kHistoryTitle = "捕捉历史";
// The sample date shows the year-month-day form.
inline constexpr const char* kSearchPlaceholder = "按窗口标题或日期搜索(例如 2026-12-31)";
inline constexpr const char* kOpen = "打开(&O)";
// The same word as kCopy, but without a shortcut text.
inline constexpr const char* kCopyEntry = "复制(&C)";
inline constexpr const char* kExport = "导出(&E)...";
inline constexpr const char* kPinEntry = "钉在屏幕上(&P)";
inline constexpr const char* kDelete = "删除(&D)";
inline constexpr const char* kShowInFolder = "在文件管理器中显示(&F)";
inline constexpr const char* kEmptyHistory = "还没有保存任何捕捉。";
// Names the profile's section and value literally, so it has to follow a renaming of that setting.
inline constexpr const char* kHistoryOff =
    "捕捉历史已关闭(配置文件 History/Keep=0)，新的捕捉不会被保存。";
inline constexpr const char* kKeepHistory = "保存捕捉历史(&K)";
inline constexpr const char* kClearQuestion = "捕捉历史已关闭。是否同时删除已经保存的全部捕捉？";
inline constexpr const char* kUnreadableEntry = "无法读取这个捕捉的图像。";

}  // namespace quillon::pin_text
