// SPDX-License-Identifier: MIT
#pragma once

// The preset libraries' messages to the user, in one place.
namespace quillon::library_texts {

// Followed by the number of presets kept, then a line with the file's path.
inline constexpr const char* kDamagedBefore = "预设文件已损坏, 只读入了损坏处之前的 ";
inline constexpr const char* kDamagedAfter = " 个预设:\n";
// Followed by the file's path and, on the next line, the system's reason.
inline constexpr const char* kSaveFailed = "无法保存预设文件, 原来的文件保持不变:\n";
// Followed by the file's path and, on the next line, the reason (kTooLarge or
// the system's): the file was left unread.
inline constexpr const char* kNotRead = "无法读入预设文件:\n";
inline constexpr const char* kTooLarge = "larger than 16 MiB, more than any list of presets";

// A typed name with a character the library's code page (GBK) cannot hold.
inline constexpr const char* kNameNotInCodePage = "预设名称无法保存: 含有无法用 GBK 表示的字符";

}  // namespace quillon::library_texts
