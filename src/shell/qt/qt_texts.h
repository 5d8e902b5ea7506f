// SPDX-License-Identifier: MIT
#pragma once

// The Qt layer's texts for the user, in one place.
namespace quillon::qt_texts {

// The toolkit could not start; Qt's reason follows.
inline constexpr const char* kToolkitCannotStart = "图形工具包无法启动, 也许没有可用的显示";

}  // namespace quillon::qt_texts
