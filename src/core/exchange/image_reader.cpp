// SPDX-License-Identifier: MIT
#include "exchange/image_reader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "codecs/bmp_reader.h"
#include "codecs/codec_state.h"
#include "codecs/gif_reader.h"
#include "codecs/jpeg_codec.h"
#include "codecs/pcx_reader.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_reader.h"
#include "exchange/exchange_texts.h"

namespace quillon {

namespace {

std::string LowerEnding(const std::string& path) {
  std::string end = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end;
}

}  // namespace

ImageReadResult ReadImageFile(const std::string& path) {
  return ReadImageFileAs(path, LowerEnding(path));
}

ImageReadResult ReadImageFileAs(const std::string& path, const std::string& ending) {
  ImageReadResult result;
  if (ending == ".bmp") result.picture = BmpFileToRgb(path);
  if (ending == ".jpg") result.picture = JpegFileToRgb(path);
  if (ending == ".png") result.picture = PngFileToRgb(path);
  if (ending == ".gif") {
    // The GIF reader reports its own message instead of a codec error.
    GifReadResult gif = GIFRead(path);
    if (gif.picture.empty()) result.error = gif.message;
    result.picture = std::move(gif.picture);
    return result;
  }
  if (ending == ".tif") result.picture = TiffFileToRgb(path);
  if (ending == ".pcx") result.picture = PcxFileToRgb(path);
  if (result.picture.empty()) {
    result.error = exchange_texts::kLoadError;
    result.codecError = GetLastCodecError();
    result.systemReason = GetCodecThreadState().systemReason;
  }
  return result;
}

}  // namespace quillon
