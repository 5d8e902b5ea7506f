// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "exchange/export_image.h"
#include "exchange/image_reader.h"

namespace quillon {

// The name that stands for standard input or standard output on the command line.
inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The reader an unnamed picture needs, told by its first bytes: the extension
// ReadImageFile chooses it by (".bmp", ".jpg", ".png", ".gif", ".tif",
// ".pcx"), or "" for none of them.
std::string PictureExtensionOf(const uint8_t* bytes, size_t size);

// Reads a picture from a stream (standard input). Its bytes are copied to a
// private unnamed file, read as ReadImageFile reads a file with the
// extension its first bytes tell, and the copy is removed. A stream that is no
// picture the program reads stops at its first bytes; one longer than the
// largest picture file stops there.
ImageReadResult ReadImageStream(std::FILE* in);

// Writes a picture as ExportPicture writes a file, into a private unnamed
// file, and only when that succeeded copies it to `out` (standard output), so
// a failed write puts nothing on the stream. A failure is told through
// `messages` naming "-".
ExportOutcome ExportPictureToStream(std::FILE* out, int choice, const uint8_t* rgb, int w, int h,
                                    int jpegQuality, UserMessages& messages);

// A picture named on the command line: the file, or `standardInput` for "-".
ImageReadResult ReadImageInput(const std::string& path, std::FILE* standardInput);
// Writes to an output named on the command line: the file, or
// `standardOutput` for "-".
ExportOutcome ExportPictureOutput(const std::string& path, std::FILE* standardOutput, int choice,
                                  const uint8_t* rgb, int w, int h, int jpegQuality,
                                  UserMessages& messages);
// Why `path` cannot be written: "-" while standard output is a terminal,
// where a picture's bytes are no use. Nothing otherwise.
std::optional<std::string> UnusableOutput(const std::string& path, std::FILE* standardOutput);

}  // namespace quillon
