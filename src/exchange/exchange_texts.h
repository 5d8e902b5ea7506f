// SPDX-License-Identifier: MIT
#pragma once

// The export and automatic-save texts, in one place.
namespace quillon::exchange_texts {

// The export dialog: its filter entries pick the writer by position.
inline constexpr const char* kExportFilter =
    "JPG 文件 (*.jpg) |*.jpg|24 位 PNG 文件 (*.png) |*.png|8 位 PNG 文件 (*.png) |*.png|"
    "24 位 BMP (*.bmp) |*.bmp|8 位 BMP (*.bmp)|*.bmp|4 位 BMP (*.bmp)|*.bmp|非 LZW gif   |*.gif||";
inline constexpr const char* kExportTitle = "将文件导出为";
inline constexpr const char* kExportDefaultName = "*.jpg";

// An automatic save whose name ends in none of the four lower-case extensions.
inline constexpr const char* kAutoSaveUnknownExtension =
    "自动保存没有写入文件: 文件名的扩展名必须是小写的 jpg、png、bmp 或 gif:\n";

}  // namespace quillon::exchange_texts
