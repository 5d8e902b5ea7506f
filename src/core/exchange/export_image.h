// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

class UserMessages;

// The export choices, numbered as the export dialog's 1-based filter entries.
// Stored numbers: never renumber.
enum ExportChoice : int {
  kExportJpeg = 1,   // JPEG with quality "JPG"
  kExportPng24 = 2,  // 24-bit PNG
  kExportPng8 = 3,   // 8-bit PNG, 256 colours
  kExportBmp24 = 4,  // 24-bit BMP
  kExportBmp8 = 5,   // 8-bit BMP, 256 colours
  kExportBmp4 = 6,   // 4-bit BMP, 16 colours
  kExportGif = 7,    // GIF without LZW compression, 256 colours
};

// What an export did.
enum class ExportOutcome {
  kWritten,       // the file was written
  kWriteFailed,   // the writer failed; the user was told
  kNotQuantized,  // the colours could not be reduced; the user was told, nothing written
};

// Writes a w x h RGB picture to `path` in the format of `choice` (any value
// outside 2..7 is JPEG); the name's extension does not matter. Failures are told
// through `messages` with the codec's error text. The file is replaced only
// when the write succeeded.
ExportOutcome ExportPicture(const std::string& path, int choice, const uint8_t* rgb, int w, int h,
                            int jpegQuality, UserMessages& messages);

// Writes as ExportPicture does, but as a new file that never replaces another:
// under `path` or, when something has that name (also when another process
// takes it meanwhile), the first automatic-save name after it that is free.
// `path` becomes the name written.
ExportOutcome ExportNewPicture(std::string& path, int choice, const uint8_t* rgb, int w, int h,
                               int jpegQuality, UserMessages& messages);

// Writes as ExportPicture does, but straight into `path`, without a temporary
// file: for a file of the program's own that nothing else reads while it is
// written (a scratch copy on its way to a pipe).
ExportOutcome ExportPictureInPlace(const std::string& path, int choice, const uint8_t* rgb, int w,
                                   int h, int jpegQuality, UserMessages& messages);

// The choice of a command-line format name: "jpg", "png", "png8", "bmp",
// "bmp8", "bmp4" or "gif"; 0 for any other name.
int ExportChoiceFromName(std::string_view name);

// The file extension a choice writes, with its dot (".jpg", ".png", ".bmp", ".gif").
const char* ExportChoiceExtension(int choice);

// The choice an automatic-save name's last three characters select: "jpg",
// "png" and "bmp" (24 bits) and "gif", lower case only; 0 for anything else.
int AutoSaveChoice(const std::string& name);

}  // namespace quillon
