// SPDX-License-Identifier: MIT
#pragma once

// The document's own messages to the user, in one place.
namespace quillon::document_texts {

inline constexpr const char* kMaskNotFound = "找不到遮罩文件:\n";
inline constexpr const char* kImageNotFound = "找不到图像文件:\n";
inline constexpr const char* kAccentSizeMismatch =
    "遮罩文件 *.bmm 和图像文件 *.bmc 必须具有相同的宽度和高度\n";

}  // namespace quillon::document_texts
