// SPDX-License-Identifier: MIT
#include "exchange/drag_file_name.h"

#include <cstdio>

#include "exchange/exchange_texts.h"

namespace quillon {

// Type 0, or any number past 3, falls to the default and gives ".jpg".
const char* DragFileExtension(int dragType) {
  switch (dragType) {
    case 1: return ".bmp";
    case 2: return ".png";
    case 3: return ".gif";
    default: return ".jpg";
  }
}

// The count is not padded: folder "/tmp", count 3 and type 2 give "/tmp/ddimage3.png".
std::string DragFilePath(const std::string& folder, int count, int dragType) {
  return folder + "/ddimage" + std::to_string(count) + DragFileExtension(dragType);
}

std::string DragStatusText(int count, int dragType, std::optional<uintmax_t> fileBytes) {
  // A missing size counts as 0; 512 bytes give 0.5.
  const double kilobytes = static_cast<double>(fileBytes.value_or(0)) / 1024.0;
  char text[160];
  // The argument order and types must match the format's %s, %s and %.4G; four significant digits
  // turn 20480 kB into 2.048E+04.
  std::snprintf(text, sizeof text, exchange_texts::kDragStatusFormat, std::to_string(count).c_str(),
                DragFileExtension(dragType), kilobytes);
  return text;
}

}  // namespace quillon
