// SPDX-License-Identifier: MIT
#include "exchange/picture_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "codecs/file_handle.h"
#include "codecs/pixel_buffer.h"
#include "exchange/exchange_texts.h"
#include "platform/scratch_file.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

// The buffer size for both copy directions. The first chunk is also the part searched for a
// signature, so it must hold at least the eight bytes of the PNG one.
constexpr size_t kChunkBytes = 64 * 1024;
// The largest picture file read: the most pixels a picture may have, at the
// widest raw pixel of the readers (16-bit RGBA), with room for headers.
constexpr uint64_t kMaxStreamBytes = kMaxImagePixels * 8 + kChunkBytes;

// The size test comes first so that std::equal never reads past the end of a short buffer.
bool StartsWith(const uint8_t* bytes, size_t size, std::initializer_list<uint8_t> prefix) {
  return size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes);
}

// Reads errno, so it has to be called right after the failing call, before another library call
// can change it.
std::string SystemReason() { return std::strerror(errno); }

// Copies the rest of `in` after its first `chunk` into `path`; the reason on failure.
std::optional<std::string> SpoolRest(std::FILE* in, std::vector<uint8_t>& chunk, size_t got,
                                     const std::string& path) {
  // The caller has already read the first `got` bytes into `chunk` to recognise the format, so the
  // loop writes before it reads. Starting with a read would lose the head of the picture.
  FileHandle out = OpenFile(path, "wb");
  if (!out) return path + ": " + SystemReason();
  uint64_t total = 0;
  while (got > 0) {
    total += got;
    // Tested before the write, so the copy never grows past the limit however long the input goes
    // on.
    if (total > kMaxStreamBytes) return std::string(exchange_texts::kStreamTooLarge);
    if (std::fwrite(chunk.data(), 1, got, out.get()) != got) return path + ": " + SystemReason();
    got = std::fread(chunk.data(), 1, chunk.size(), in);
  }
  // fread returns 0 both at the end and on an error; only ferror tells a finished copy from a
  // broken one.
  if (std::ferror(in)) return SystemReason();
  // Closed by hand because buffered bytes may only fail to be written at this point. release()
  // gives up ownership first, so the handle does not close the file again.
  if (std::fclose(out.release()) != 0) return path + ": " + SystemReason();
  return std::nullopt;
}

// Copies the whole file at `path` to `out`; the reason on failure.
std::optional<std::string> CopyFileTo(const std::string& path, std::FILE* out) {
  FileHandle in = OpenFile(path, "rb");
  if (!in) return path + ": " + SystemReason();
  std::vector<uint8_t> chunk(kChunkBytes);
  while (const size_t got = std::fread(chunk.data(), 1, chunk.size(), in.get()))
    if (std::fwrite(chunk.data(), 1, got, out) != got) return SystemReason();
  if (std::ferror(in.get())) return path + ": " + SystemReason();
  // `out` belongs to the caller, so it is flushed and not closed; the flush brings out write
  // errors that buffering had held back.
  if (std::fflush(out) != 0) return SystemReason();
  return std::nullopt;
}

}  // namespace

// Each ending returned is spelled as ReadImageFileAs compares it, lower case with the dot. Sizes
// are checked before bytes are read, so an empty buffer gives "".
std::string PictureExtensionOf(const uint8_t* bytes, size_t size) {
  if (StartsWith(bytes, size, {'B', 'M'})) return ".bmp";
  if (StartsWith(bytes, size, {0xFF, 0xD8, 0xFF})) return ".jpg";
  if (StartsWith(bytes, size, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ".png";
  if (StartsWith(bytes, size, {'G', 'I', 'F', '8'})) return ".gif";
  // Classic TIFF (42) and BigTIFF (43), little- or big-endian.
  for (const uint8_t version : {42, 43})
    if (StartsWith(bytes, size, {'I', 'I', version, 0}) ||
        StartsWith(bytes, size, {'M', 'M', 0, version}))
      return ".tif";
  // PCX: the maker byte, a version of 0 to 5 and run-length or no encoding.
  if (size >= 3 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] <= 1) return ".pcx";
  return "";
}

ImageReadResult ReadImageStream(std::FILE* in) {
  ImageReadResult result;
  std::vector<uint8_t> chunk(kChunkBytes);
  // fread keeps reading until the chunk is full, the input ends or an error occurs, so a pipe that
  // delivers a few bytes at a time does not cut the signature short.
  const size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
  const std::string extension = PictureExtensionOf(chunk.data(), got);
  if (extension.empty()) {
    // Empty input without a read error also ends here, as an unknown picture.
    result.error = std::ferror(in) ? SystemReason()
                                   : std::string(exchange_texts::kLoadError) + "\n" +
                                         exchange_texts::kUnknownPictureStream;
    return result;
  }
  const ScratchFile copy;
  if (copy.path().empty()) {
    result.error = copy.error();
    return result;
  }
  if (auto reason = SpoolRest(in, chunk, got, copy.path())) {
    result.error = *reason;
    return result;
  }
  // The reader follows the signature found in the bytes, not the name of the copy. `copy` stays in
  // scope until the picture has been read.
  return ReadImageFileAs(copy.path(), extension);
}

ExportOutcome ExportPictureToStream(std::FILE* out, int choice, const uint8_t* rgb, int w, int h,
                                    int jpegQuality, UserMessages& messages) {
  // The codec writers take a path, so the picture is encoded into a scratch file first. Nothing
  // reaches `out` when the encoding fails.
  const ScratchFile file;
  if (file.path().empty()) {
    messages.ShowMessage(file.error());
    return ExportOutcome::kWriteFailed;
  }
  const ExportOutcome outcome =
      ExportPictureInPlace(file.path(), choice, rgb, w, h, jpegQuality, messages);
  // ExportPictureInPlace has already shown its message, so a second one here would tell the user
  // twice.
  if (outcome != ExportOutcome::kWritten) return outcome;
  // A failure at this stage can come after part of the picture has gone to `out`; those bytes
  // cannot be taken back.
  if (auto reason = CopyFileTo(file.path(), out)) {
    messages.ShowMessage(*reason);
    return ExportOutcome::kWriteFailed;
  }
  return ExportOutcome::kWritten;
}

// `standardInput` is touched only when the path names the standard stream; otherwise the name's
// ending picks the reader.
ImageReadResult ReadImageInput(const std::string& path, std::FILE* standardInput) {
  return IsStandardStream(path) ? ReadImageStream(standardInput) : ReadImageFile(path);
}

ExportOutcome ExportPictureOutput(const std::string& path, std::FILE* standardOutput, int choice,
                                  const uint8_t* rgb, int w, int h, int jpegQuality,
                                  UserMessages& messages) {
  if (IsStandardStream(path))
    return ExportPictureToStream(standardOutput, choice, rgb, w, h, jpegQuality, messages);
  return ExportPicture(path, choice, rgb, w, h, jpegQuality, messages);
}

std::optional<std::string> UnusableOutput(const std::string& path, std::FILE* standardOutput) {
  // The path is tested first, so a terminal on standard output does not matter when the picture
  // goes to a named file.
  if (IsStandardStream(path) && isatty(fileno(standardOutput)))
    return std::string(exchange_texts::kStreamIsTerminal);
  return std::nullopt;
}

}  // namespace quillon
