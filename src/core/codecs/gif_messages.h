// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// The messages GIFRead reports, verbatim. A path is added where noted.
inline constexpr const char* kGifNoError = "无错误";
inline constexpr const char* kGifNoName = "没有给出名称";
inline constexpr const char* kGifCannotOpen = "打不开 GIF:  \n";               // + path
inline constexpr const char* kGifMagicReadError = "出错于读取 GIF Magic #\n";  // + path
inline constexpr const char* kGifNotGifBefore = "错误, ";                      // + path +
inline constexpr const char* kGifNotGifAfter = " 不是一个有效的 .GIF 文件";
inline constexpr const char* kGifBadVersion = "错误，坏的 GIF 版本号";
inline constexpr const char* kGifScreenReadError =
    "Error, failed to GIF read screen descriptor.\n放弃";
inline constexpr const char* kGifColourMapReadError = "在读取 GIF 色图时出错";
inline constexpr const char* kGifNonSquarePixels = "在 GIF 图像中有非方形像素。\n忽略那些情况...";
inline constexpr const char* kGifUnexpectedEnd = "异常的 GIF 文件尾。\n放弃";
inline constexpr const char* kGifExtensionReadError = "扩展名读取错误。\n放弃";
// Also shown for an image of width or height 0, which is not decoded.
inline constexpr const char* kGifSizeReadError = "尺寸读取错误\n放弃";
// Also shown for an image larger than the program takes or than its data can fill.
inline constexpr const char* kGifOutOfMemory = "Out of Memory in GIFRead";
inline constexpr const char* kGifGlobalMapDecodeError =
    "在读取 GIF 文件时出错 \nGIFScreen Colormap\n放弃     ";
inline constexpr const char* kGifLocalMapReadError = "在读取 GIF 色图文件时出错 \n放弃";
inline constexpr const char* kGifLocalMapDecodeError =
    "在读取 GIF 文件时出错 \nLocalColorMap\n放弃     ";

}  // namespace quillon
