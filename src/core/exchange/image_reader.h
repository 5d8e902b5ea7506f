// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "codecs/pixel_buffer.h"

namespace quillon {

// A picture read from a file, or the message that says why it could not be.
struct ImageReadResult {
  RgbBuffer picture;
  // Empty on success; else the message: the load error, then on a new line why
  // ("图像载入错误\n出错于打开文件: No such file or directory").
  std::string error;
  int codecError = 0;  // the reader's codec error code, when it left one
  std::string systemReason;  // why the file could not be opened, when it could not
};

// Reads a picture file, choosing the reader by the last four characters of its
// name as opening a file does (".bmp", ".jpg", ".gif", ".pcx", ".png", ".tif",
// in any case). Other endings and failed reads give the load error message.
ImageReadResult ReadImageFile(const std::string& path);
// Reads a picture file with the reader of `ending` (as ReadImageFile would for
// a name that ends so), whatever the file is called.
ImageReadResult ReadImageFileAs(const std::string& path, const std::string& ending);

}  // namespace quillon
