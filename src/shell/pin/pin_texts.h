// SPDX-License-Identifier: MIT
#pragma once

// The texts of the pinned pictures and the capture history, in one place.
namespace quillon::pin_text {

inline constexpr const char* kCopy = "复制(&C)\tCtrl+C";
inline constexpr const char* kSave = "保存(&S)...";
inline constexpr const char* kClose = "关闭(&X)\tEsc";
inline constexpr const char* kCloseAll = "全部关闭(&A)";
inline constexpr const char* kSaveTitle = "保存钉住的图像";
inline constexpr const char* kPinTitle = "钉在屏幕上";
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

}  // namespace quillon::pin_text
