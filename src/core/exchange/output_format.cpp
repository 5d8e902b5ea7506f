// SPDX-License-Identifier: MIT
#include "exchange/output_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "exchange/export_image.h"
#include "exchange/picture_streams.h"

namespace quillon {

std::optional<int> ResolveExportChoice(const std::string& format, const std::string& outputPath,
                                       int fallback) {
  // A given format name wins over the path, and an unknown one gives nothing at once instead of
  // trying the extension or `fallback`.
  if (!format.empty()) {
    const int choice = ExportChoiceFromName(format);
    if (choice == 0) return std::nullopt;
    return choice;
  }
  if (IsStandardStream(outputPath)) return kExportPng24;
  std::string ext = std::filesystem::path(outputPath).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The table of format names has "jpg" but no "jpeg".
  if (ext == ".jpeg") ext = ".jpg";
  // The size test covers no extension and a bare dot. "a.PNG" looks up "png", and "a.bmp4" would
  // select the 4-bit BMP.
  const int choice = ext.size() > 1 ? ExportChoiceFromName(ext.substr(1)) : 0;
  if (choice != 0) return choice;
  if (fallback != 0) return fallback;
  return std::nullopt;
}

}  // namespace quillon
