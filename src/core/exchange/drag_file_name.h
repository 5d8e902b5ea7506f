// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// The extension of a dragged-out file by "Settings"/"DragType": 1 ".bmp",
// 2 ".png", 3 ".gif", anything else ".jpg".
const char* DragFileExtension(int dragType);

// The temporary file a drag-out writes: folder + "/ddimage" + count + extension.
std::string DragFilePath(const std::string& folder, int count, int dragType);

// The status-bar text of a drag-out, "(ddimage0.jpg) 大小: 0.5 kB"; the size is
// that of the written file, or 0 when it could not be written.
std::string DragStatusText(int count, int dragType, std::optional<uintmax_t> fileBytes);

}  // namespace quillon
