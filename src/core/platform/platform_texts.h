// SPDX-License-Identifier: MIT
#pragma once

// The platform layer's texts for the user, in one place.
namespace quillon::platform_texts {

// The reasons the file writer gives for a name it will not write.

// A symbolic link another user made: the program does not write through it.
inline constexpr const char* kLinkOfAnotherUser = "这是另一个用户的符号链接 (uid ";
inline constexpr const char* kLinkOfAnotherUserEnd = "), 程序不会写入它指向的文件";
// A link in a shared folder (sticky, writable by all, as /tmp) that neither the
// user nor the folder's owner made.
inline constexpr const char* kLinkInSharedFolder =
    "这个符号链接位于所有人可写的共享文件夹中, 且不是你或文件夹的所有者创建的, "
    "程序不会写入它指向的文件";
// A link chain that does not end (a loop, or more links than the system follows).
inline constexpr const char* kLinkLoop = "符号链接过多或形成循环";
// Every automatic name tried was taken by another file.
inline constexpr const char* kNoFreeName = "找不到尚未使用的文件名";

// A number given as text (a command-line option's value) that is no whole
// number, or one outside its range: "<text>" + the reason.
inline constexpr const char* kNotAWholeNumber = " 不是整数";
inline constexpr const char* kOutsideRange = " 不在允许的范围内: ";
inline constexpr const char* kRangeTo = " 到 ";

}  // namespace quillon::platform_texts
