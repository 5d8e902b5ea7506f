// SPDX-License-Identifier: MIT
#include "codecs/codec_errors.h"


namespace quillon {

namespace {

// Maps codec error codes to the text shown for them. A linear search through a constant table
// finds a code's text and returns null when it has no entry. The message formatter builds on that
// search and puts the number into a fallback message, so it has something to show for any integer.
struct ErrorText {
  int code;
  const char* text;
};

// The texts of the codec error codes, verbatim; codes 15, 22, 25 and 26 have none.
constexpr ErrorText kErrorTexts[] = {
    {kCodecOk, "无错误"},
    {kCodecNoMemory, "错误: 内存溢出"},
    {kCodecOpenFailed, "出错于打开文件"},
    {kCodecReadFailed, "出错于读取文件"},
    {kCodecWriteFailed, "出错于写入文件"},
    {kCodecBadParam, "Bad user param"},
    {kCodecBadBmp, "坏的 BMP文件"},
    {kCodecRleBmp, "我们不处理 RLE BMP 文件"},
    {kCodecBadGif, "坏的 GIF 文件"},
    {kCodecBadJpeg, "坏的 jpg 文件"},
    {kCodecNoDevice, "设备错误"},
    {kCodecGetDibits, "GetDIBits error"},
    {kCodecNoGif, "无 GIF 支持..   "},
    {kCodecNoResource, "资源未找到"},
    {kCodecCancelled, "Operation cancelled by callback"},
    {kCodecPngCreate, "Internal PNG creation error - possibly bad params"},
    {kCodecInternal, "Internal Rastex error"},
    {kCodecFont, "字体创建错误"},
    {kCodecBadTiff, "坏的 TIF 文件"},
};

}  // namespace

const char* CodecErrorText(int code) {
  for (const auto& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  // Numbers outside the enum, such as 19, also end up here.
  return nullptr;
}

std::string FormatCodecError(int code) {
  if (const char* text = CodecErrorText(code)) return text;
  // Code 22 has no table entry, so it gives "错误 #22 ", trailing space included.
  return "错误 #" + std::to_string(code) + " ";
}

}  // namespace quillon
