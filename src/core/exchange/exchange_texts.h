// SPDX-License-Identifier: MIT
#pragma once

// The export, open and automatic-save texts, in one place.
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

// The open dialog: its title, first name and filter.
inline constexpr const char* kOpenTitle = "载入图像";
inline constexpr const char* kOpenDefaultName = "*.BMP;*.JPG;*.GIF;*.PCX;*.PNG;*.TIF";
inline constexpr const char* kOpenFilter =
    "图像文件    |*.BMP;*.JPG;*.PCX;*.PNG;*.TIF;*.GIF| \tJPG 文件 (*.JPG) |*.JPG| \tGIF 文件 (*.GIF) "
    "|*.GIF| \tPNG 文件 (*.PNG) |*.PNG| \tTIFF 文件 (*.TIF) |*.TIF| \tBMP 文件 (*.BMP) |*.BMP| "
    "\tPCX 文件 (*.PCX) |*.PCX| \t所有文件 (*.*) |*.*||";
// A picture file that could not be read; a line saying why follows it.
inline constexpr const char* kLoadError = "图像载入错误";
// Why, where the codec error has no text of its own.
inline constexpr const char* kBadPngFile = "坏的 PNG 文件";
inline constexpr const char* kBadPcxFile = "坏的 PCX 文件";
inline constexpr const char* kUnknownPictureEnding =
    "文件名的扩展名不是 .bmp、.jpg、.gif、.pcx、.png 或 .tif, 无法选择读取方式";
inline constexpr const char* kUnknownPictureStream =
    "标准输入不是可识别的图像 (BMP、JPEG、GIF、PCX、PNG 或 TIFF)";
// Standard input that goes on past the largest picture file the program reads.
inline constexpr const char* kStreamTooLarge =
    "standard input is longer than the largest picture the program reads";
// "-" as the output while standard output is a terminal.
inline constexpr const char* kStreamIsTerminal =
    "standard output is a terminal; redirect it to a file or a pipe";

// The export format names of the command line's --format, and the error for any other.
inline constexpr const char* kFormatHelp =
    "Export format: jpg, png, png8, bmp, bmp8, bmp4 or gif (default: from the output's "
    "extension, else png)";
inline constexpr const char* kUnknownFormat = "unknown format (use jpg, png, png8, bmp, bmp8, bmp4 or gif)";

// The status pane while a picture is dragged out: number, extension, kilobytes.
inline constexpr const char* kDragStatusFormat = "(ddimage%s%s) 大小: %.4G kB";

}  // namespace quillon::exchange_texts
