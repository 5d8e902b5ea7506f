// SPDX-License-Identifier: MIT
#include "exchange/image_reader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "codecs/bmp_reader.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/gif_reader.h"
#include "codecs/jpeg_codec.h"
#include "codecs/pcx_reader.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_reader.h"
#include "exchange/exchange_texts.h"

namespace quillon {

namespace {

// Why the reader failed, from the error it left: its text, the system's reason
// for a file that could not be opened or read, the library's own words.
std::string ReadFailureReason(int code) {
  // PNG read errors and bad PCX files take fixed texts, every other code the codec's own. Blanks
  // at the end are then dropped so that the colon below follows the text directly.
  std::string reason = code == kCodecPngRead  ? exchange_texts::kBadPngFile
                       : code == kCodecBadPcx ? exchange_texts::kBadPcxFile
                                              : FormatCodecError(code);
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  // Both additions can appear together, as "text: system reason (library message)".
  const CodecThreadState& state = GetCodecThreadState();
  if (!state.systemReason.empty()) reason += ": " + state.systemReason;
  if (!state.libraryMessage.empty()) reason += " (" + state.libraryMessage + ")";
  return reason;
}

std::string LowerEnding(const std::string& path) {
  // Four characters include the dot of a three-letter extension, so "a.JPG" gives ".jpg" but
  // "a.jpeg" gives "jpeg", which no reader below matches. A shorter name is taken whole.
  std::string end = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 127 can become in a signed char.
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end;
}

}  // namespace

ImageReadResult ReadImageFile(const std::string& path) {
  return ReadImageFileAs(path, LowerEnding(path));
}

// `ending` is compared exactly, so it must be lower case and include the dot. With no match the
// picture stays empty and the error branch at the end builds the message.
ImageReadResult ReadImageFileAs(const std::string& path, const std::string& ending) {
  ImageReadResult result;
  if (ending == ".bmp") result.picture = BmpFileToRgb(path);
  if (ending == ".jpg") result.picture = JpegFileToRgb(path);
  if (ending == ".png") result.picture = PngFileToRgb(path);
  if (ending == ".gif") {
    // The GIF reader reports its own message instead of a codec error.
    GifReadResult gif = GIFRead(path);
    // The emptiness test has to come before the picture is moved out. Returning here also keeps
    // the message free of the load error heading and leaves codecError and systemReason at their
    // defaults.
    if (gif.picture.empty()) result.error = gif.message;
    result.picture = std::move(gif.picture);
    return result;
  }
  if (ending == ".tif") result.picture = TiffFileToRgb(path);
  if (ending == ".pcx") result.picture = PcxFileToRgb(path);
  if (result.picture.empty()) {
    result.codecError = GetLastCodecError();
    result.systemReason = GetCodecThreadState().systemReason;
    // A code of kCodecOk is taken to mean that no reader was chosen, so the text speaks of the
    // file name's ending.
    result.error = std::string(exchange_texts::kLoadError) + "\n" +
                   (result.codecError == kCodecOk ? exchange_texts::kUnknownPictureEnding
                                                  : ReadFailureReason(result.codecError));
  }
  return result;
}

}  // namespace quillon
