// SPDX-License-Identifier: MIT
#include "codecs/tiff_reader.h"

#include <tiffio.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "codecs/file_handle.h"
#include "platform/debug_output.h"

namespace quillon {

namespace {

// More pixels per byte of file than any real TIFF needs: a blank bilevel page
// coded at one bit per row, 16384 pixels wide, stays below it. A file that
// claims more is refused before its raster is allocated.
constexpr uint64_t kMaxPixelsPerFileByte = uint64_t{1} << 17;
// The largest single allocation libtiff may make for its own buffers.
constexpr tmsize_t kLibtiffMaxAlloc = tmsize_t{1} << 28;

// libtiff's warnings and errors, as developer diagnostics rather than on stderr.
int RouteLibtiffMessage(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  DebugOutput(std::string("libtiff: ") + (module ? module : "") + ": " + text);
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffHandle OpenTiff(const std::string& path) {
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), RouteLibtiffMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), RouteLibtiffMessage, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLibtiffMaxAlloc);
  return TiffHandle(TIFFOpenExt(path.c_str(), "r", options.get()));
}

// A resolution as the program stores it: truncated, when it is a number an int holds.
bool TruncatedResolution(float value, int& out) {
  if (!std::isfinite(value) || value >= static_cast<float>(std::numeric_limits<int>::max()) ||
      value <= static_cast<float>(std::numeric_limits<int>::min()))
    return false;
  out = static_cast<int>(value);
  return true;
}

void ReadResolution(TIFF* tif) {
  TiffResolution& stored = GetCodecThreadState().tiffReadResolution;
  uint16_t unit = 0;
  float x = 0, y = 0;
  if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit) == 1) stored.unit = unit;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1) TruncatedResolution(x, stored.x);
  if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1) TruncatedResolution(y, stored.y);
}

class Stopwatch {
 public:
  // "<what> <seconds since the start>" to the developer diagnostics.
  void Report(const char* what) const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - m_start)
                        .count();
    char line[64];
    std::snprintf(line, sizeof line, "%s %4.2f\n", what, static_cast<double>(ms) * 0.001);
    DebugOutput(line);
  }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

int ReadTiff(const std::string& path, RgbBuffer& out) {
  const Stopwatch clock;
  FileHandle probe = OpenFile(path, "rb");
  if (!probe) return kCodecOpenFailed;
  const int64_t fileLength = FileLength(probe.get());
  probe.reset();

  TiffHandle tif = OpenTiff(path);
  if (!tif) return kCodecBadTiff;
  uint32_t width = 0, height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  ReadResolution(tif.get());
  if (width == 0 || height == 0) return kCodecBadTiff;
  const size_t bytes = ImageBytes(width, height, 4);
  if (bytes == 0 || fileLength <= 0 ||
      static_cast<uint64_t>(width) * height >
          static_cast<uint64_t>(fileLength) * kMaxPixelsPerFileByte)
    return kCodecNoMemory;
  PixelBlock block;
  try {
    block = AllocatePixels(bytes);
  } catch (const std::bad_alloc&) {
    return kCodecNoMemory;
  }
  clock.Report("alloc");

  uint32_t* raster = reinterpret_cast<uint32_t*>(block.get());
  if (TIFFReadRGBAImage(tif.get(), width, height, raster, 0) != 1) return kCodecBadTiff;
  tif.reset();
  clock.Report("read");

  // Repack the 4-byte raster values to R, G, B in place, row by row upwards;
  // each packed row ends before the raster row it came from starts.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> scratch(rowBytes);
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t* src = raster + static_cast<size_t>(row) * width;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t value;
      std::memcpy(&value, src + x, sizeof value);
      scratch[3 * x] = static_cast<uint8_t>(TIFFGetR(value));
      scratch[3 * x + 1] = static_cast<uint8_t>(TIFFGetG(value));
      scratch[3 * x + 2] = static_cast<uint8_t>(TIFFGetB(value));
    }
    std::memcpy(block.get() + row * rowBytes, scratch.data(), rowBytes);
    if (!CodecProgress(static_cast<int>(row), static_cast<int>(height))) return kCodecCancelled;
  }
  // libtiff delivers the raster bottom row first.
  if (!FlipRows(block.get(), rowBytes, static_cast<int>(height))) return GetLastCodecError();
  out = RgbBuffer{static_cast<int>(width), static_cast<int>(height), std::move(block)};
  clock.Report("post");
  return kCodecOk;
}

}  // namespace

RgbBuffer TiffFileToRgb(const std::string& path) {
  CodecCall call;
  RgbBuffer out;
  if (int err = ReadTiff(path, out)) {
    call.Fail(err);
    return {};
  }
  SetCodecError(kCodecOk);
  return out;
}

}  // namespace quillon
