// SPDX-License-Identifier: MIT
#include "exchange/export_image.h"

#include <functional>
#include <new>

#include "codecs/bmp_writer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/colour_quantizer.h"
#include "codecs/gif_writer.h"
#include "codecs/jpeg_codec.h"
#include "codecs/pixel_buffer.h"
#include "codecs/png_codec.h"
#include "exchange/auto_save_name.h"
#include "platform/atomic_file.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

struct ChoiceRow {
  int choice;
  const char* name;       // on the command line
  const char* extension;  // written by the dialog when the name has none
  int colours;            // 0: written as RGB
};

constexpr ChoiceRow kChoices[] = {
    {kExportJpeg, "jpg", ".jpg", 0},    {kExportPng24, "png", ".png", 0},
    {kExportPng8, "png8", ".png", 256}, {kExportBmp24, "bmp", ".bmp", 0},
    {kExportBmp8, "bmp8", ".bmp", 256}, {kExportBmp4, "bmp4", ".bmp", 16},
    {kExportGif, "gif", ".gif", 256},
};

const ChoiceRow& RowOf(int choice) {
  for (const ChoiceRow& row : kChoices)
    if (row.choice == choice) return row;
  return kChoices[0];
}

bool WriteRgb(int choice, const std::string& path, const uint8_t* rgb, int w, int h, int quality) {
  switch (choice) {
    case kExportPng24:
      return RgbToPngFile(path, rgb, w, h, 0.0);
    case kExportBmp24:
      return RgbToBmpFile(path, rgb, w, h);
    default:
      return RgbToJpegFile(path, rgb, w, h, quality, 1, 0);
  }
}

bool WriteIndexed(int choice, const std::string& path, const IndexBuffer& indices, int colours,
                  const Palette256& palette) {
  const uint8_t* idx = indices.data();
  switch (choice) {
    case kExportPng8:
      return IndexedToPngFile(path, idx, indices.width, indices.height, colours, palette.data(),
                              0.0);
    case kExportGif:
      return IndexedToGifFile(path, idx, indices.width, indices.height, 0, -1, palette.data());
    default:
      return IndexedToBmpFile(path, idx, indices.width, indices.height,
                              choice == kExportBmp4 ? 4 : 8, colours, palette.data());
  }
}

using CodecWriter = std::function<bool(const std::string&)>;

// A failure of the file writer the codec writer did not report itself is a
// write failure, with the system's reason.
bool KeepFileFailure(const std::optional<std::string>& failure, int code = kCodecWriteFailed) {
  if (failure && !failure->empty()) {
    SetCodecError(code);
    GetCodecThreadState().systemReason = *failure;
  }
  return !failure;
}

// Writes through a temporary file that replaces `path`.
bool ReplaceWithCodecWriter(std::string& path, const CodecWriter& write) {
  return KeepFileFailure(ReplaceFileWith(path, write));
}

// Writes a new file under `path` or the first automatic-save name after it
// that nothing has yet; `path` becomes the name written.
bool CreateWithCodecWriter(std::string& path, const CodecWriter& write) {
  bool opened = false;
  const auto failure = CreateNewFileWith(path, NextAutoSaveName, [&](const std::string& file) {
    opened = true;
    return write(file);
  });
  // No file made at all (a missing or closed folder) is a failure to open it.
  return KeepFileFailure(failure, opened ? kCodecWriteFailed : kCodecOpenFailed);
}

// The codec's text for the failed write and, on a new line, the file and the
// system's reason when there is one ("出错于打开文件\n/x/a.png: Permission denied").
std::string WriteFailureText(const std::string& path) {
  std::string text = FormatCodecError(GetLastCodecError());
  const std::string& reason = GetCodecThreadState().systemReason;
  if (!reason.empty()) text += "\n" + path + ": " + reason;
  return text;
}

bool WriteInPlace(std::string& path, const CodecWriter& write) { return write(path); }

// Quantises when the choice asks for it and writes through `place`, which
// runs the codec writer on the file that becomes `path`.
ExportOutcome ExportThrough(bool (*place)(std::string&, const CodecWriter&), std::string& path, int choice, const uint8_t* rgb, int w, int h,
                            int jpegQuality, UserMessages& messages) {
  const ChoiceRow& row = RowOf(choice);
  bool written = false;
  if (row.colours == 0) {
    written = place(path, [&](const std::string& file) {
      return WriteRgb(row.choice, file, rgb, w, h, jpegQuality);
    });
  } else {
    IndexBuffer indices;
    try {
      indices = IndexBuffer::Allocate(w, h);
    } catch (const std::bad_alloc&) {
      messages.ReportOutOfMemory();
      messages.ShowMessage(FormatCodecError(kCodecNoMemory));
      return ExportOutcome::kNotQuantized;
    }
    Palette256 palette{};
    if (!QuantizeRgb(rgb, indices.data(), w, h, row.colours, palette.data())) {
      messages.ShowMessage(FormatCodecError(GetLastCodecError()));
      return ExportOutcome::kNotQuantized;
    }
    written = place(path, [&](const std::string& file) {
      return WriteIndexed(row.choice, file, indices, row.colours, palette);
    });
  }
  if (written) return ExportOutcome::kWritten;
  messages.ShowMessage(WriteFailureText(path));
  return ExportOutcome::kWriteFailed;
}

}  // namespace

ExportOutcome ExportPicture(const std::string& path, int choice, const uint8_t* rgb, int w, int h,
                            int jpegQuality, UserMessages& messages) {
  std::string target = path;
  return ExportThrough(ReplaceWithCodecWriter, target, choice, rgb, w, h, jpegQuality, messages);
}

ExportOutcome ExportNewPicture(std::string& path, int choice, const uint8_t* rgb, int w, int h,
                               int jpegQuality, UserMessages& messages) {
  return ExportThrough(CreateWithCodecWriter, path, choice, rgb, w, h, jpegQuality, messages);
}

ExportOutcome ExportPictureInPlace(const std::string& path, int choice, const uint8_t* rgb, int w,
                                   int h, int jpegQuality, UserMessages& messages) {
  std::string target = path;
  return ExportThrough(WriteInPlace, target, choice, rgb, w, h, jpegQuality, messages);
}

int ExportChoiceFromName(std::string_view name) {
  for (const ChoiceRow& row : kChoices)
    if (name == row.name) return row.choice;
  return 0;
}

const char* ExportChoiceExtension(int choice) { return RowOf(choice).extension; }

int AutoSaveChoice(const std::string& name) {
  const std::string ext = name.substr(name.size() >= 3 ? name.size() - 3 : 0);
  if (ext == "jpg") return kExportJpeg;
  if (ext == "png") return kExportPng24;
  if (ext == "bmp") return kExportBmp24;
  if (ext == "gif") return kExportGif;
  return 0;
}

}  // namespace quillon
