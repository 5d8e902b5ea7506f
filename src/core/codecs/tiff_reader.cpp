// SPDX-License-Identifier: MIT
#include "codecs/tiff_reader.h"

#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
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
#include "codecs/picture_read.h"
#include "codecs/read_budget.h"
#include "platform/debug_output.h"

namespace quillon {

namespace {

// The largest single allocation libtiff may make for its own buffers.
constexpr tmsize_t kLibtiffMaxAlloc = tmsize_t{1} << 28;
// The largest raster of one band of rows.
constexpr uint64_t kMaxBandBytes = uint64_t{64} << 20;

// The compressions pictures use. Every other one libtiff links (old-style
// JPEG, JBIG, LZMA, ZSTD, WebP, LERC, the log and NeXT codings …) is refused,
// so a hostile file cannot reach those libraries.
struct Compression {
  uint16_t tag;
  // The most bytes of decoded rows one byte of the strip or tile can give
  // (0: one bit a row, the fax codings' blank rows).
  uint64_t bytesPerByte;
};
constexpr Compression kCompressions[] = {
    {COMPRESSION_NONE, 1},
    {COMPRESSION_PACKBITS, 64},         // a 2-byte run of 128 bytes
    {COMPRESSION_LZW, 2731},            // a 12-bit code of at most 4096 bytes
    {COMPRESSION_ADOBE_DEFLATE, 1032},  // deflate's ratio
    {COMPRESSION_DEFLATE, 1032},
    {COMPRESSION_JPEG, 1536},  // one bit a block of 64 pixels, 3 samples
    {COMPRESSION_CCITTRLE, 0},
    {COMPRESSION_CCITTRLEW, 0},
    {COMPRESSION_CCITTFAX3, 0},
    {COMPRESSION_CCITTFAX4, 0},
};

const Compression* FindCompression(uint16_t tag) {
  for (const Compression& c : kCompressions)
    if (c.tag == tag) return &c;
  return nullptr;
}

bool IsFaxCoding(uint16_t tag) {
  return tag == COMPRESSION_CCITTRLE || tag == COMPRESSION_CCITTRLEW ||
         tag == COMPRESSION_CCITTFAX3 || tag == COMPRESSION_CCITTFAX4;
}

// libtiff's warnings and errors, as developer diagnostics rather than on
// stderr; errors are also counted in the int `errors` points to, when given.
int RouteLibtiffMessage(TIFF*, void* errors, const char* module, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  DebugOutput(std::string("libtiff: ") + (module ? module : "") + ": " + text);
  if (errors) ++*static_cast<int*>(errors);
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// Opens the file libtiff reads from the descriptor it then owns; `errors`
// counts the errors libtiff reports while the file is open.
TiffHandle OpenTiff(int fd, const std::string& path, int& errors) {
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  TIFF* tif = nullptr;
  if (options) {
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), RouteLibtiffMessage, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), RouteLibtiffMessage, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLibtiffMaxAlloc);
    // "O": the strip and tile positions are read as they are needed, not in
    // arrays of the file's claimed count at open, so they can be counted
    // against the budget first.
    tif = TIFFFdOpenExt(fd, path.c_str(), "rO", options.get());
  }
  if (!tif) ::close(fd);
  return TiffHandle(tif);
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

// libtiff keeps an 8-byte position and an 8-byte length for every strip or
// tile. A file stores each in 2 bytes at least, or it is damaged; the tables
// are taken from the budget before libtiff reads them (a picture of 1 x 1
// tiles needs 16 bytes a pixel). 0 or the error.
int TakeStripTables(TIFF* tif, uint64_t fileLength, ReadBudget& budget) {
  const uint64_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  if (striles * 4 > fileLength) return kCodecBadTiff;
  if (!budget.Take(static_cast<size_t>(striles * 2 * sizeof(uint64_t)))) return kCodecNoMemory;
  return kCodecOk;
}

// Checks, before anything is decoded, that the file can hold the picture: a
// known compression and enough bytes in the file (strips may share bytes) for
// the rows at that compression's best. Also checks that libtiff's buffers for
// one strip or tile fit in what the budget has left. 0 or the error.
int CheckTiffData(TIFF* tif, uint64_t fileLength, uint32_t height, const ReadBudget& budget) {
  uint16_t compression = COMPRESSION_NONE;
  uint16_t planar = PLANARCONFIG_CONTIG;
  uint16_t samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const Compression* known = FindCompression(compression);
  if (!known) return kCodecBadTiff;
  const bool tiled = TIFFIsTiled(tif) != 0;
  const uint32_t striles = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  uint64_t stored = 0;
  uint64_t largest = 0;
  for (uint32_t i = 0; i < striles; ++i) {
    // A strip cut off by the end of the file is a damaged strip: only its
    // bytes inside the file count, and libtiff reads what it can of it.
    const uint64_t offset = std::min(TIFFGetStrileOffset(tif, i), fileLength);
    const uint64_t bytes = std::min(TIFFGetStrileByteCount(tif, i), fileLength - offset);
    stored += bytes;
    largest = std::max(largest, bytes);
  }
  const uint64_t rowBytes = TIFFScanlineSize64(tif);
  const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
  const uint64_t ratio =
      IsFaxCoding(compression) ? 8 * std::max<uint64_t>(rowBytes, 1) : known->bytesPerByte;
  // Strips may name the same bytes, but no more bytes than the file has.
  if (rowBytes * height * planes > std::min(stored, fileLength) * ratio) return kCodecBadTiff;
  const uint64_t decoded = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  if (decoded + largest > budget.left()) return kCodecNoMemory;
  return kCodecOk;
}

// The rows of a raster of 4-byte values as R, G, B (the alpha byte dropped,
// nothing composited), consulting the progress callback after each.
bool RepackRows(const uint32_t* raster, uint32_t width, uint32_t rows, uint8_t* out,
                uint32_t firstRow, uint32_t height) {
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t* src = raster + static_cast<size_t>(r) * width;
    uint8_t* dst = out + static_cast<size_t>(r) * width * 3;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t value;
      std::memcpy(&value, src + x, sizeof value);
      dst[3 * x] = static_cast<uint8_t>(TIFFGetR(value));
      dst[3 * x + 1] = static_cast<uint8_t>(TIFFGetG(value));
      dst[3 * x + 2] = static_cast<uint8_t>(TIFFGetB(value));
    }
    if (!CodecProgress(static_cast<int>(firstRow + r), static_cast<int>(height))) return false;
  }
  return true;
}

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Decodes a picture stored top row first in bands of whole strips or tile
// rows, each through one small raster: the picture plus one band is all it
// holds. A damaged strip does not stop the read: it keeps what libtiff could
// decode of it (the rest of its rows black) and the good strips are all kept.
// The read fails when libtiff gives up on the first band, and once every strip
// has proved damaged: a file with no good strip has nothing to keep (a fax page of
// noise would otherwise read as a whole page of fill).
int ReadTiffInBands(TIFF* tif, uint32_t width, uint32_t height, ReadBudget& budget,
                    const int& errors, uint8_t* out) {
  uint32_t stripRows = 0;
  if (TIFFIsTiled(tif))
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &stripRows);
  else
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &stripRows);
  stripRows = std::clamp<uint32_t>(stripRows, 1, height);
  const uint32_t strips = (height - 1) / stripRows + 1;  // strips or rows of tiles
  uint32_t damaged = 0;
  uint32_t lastDamaged = strips;  // the parts of one strip count it once
  // A strip as tall as the picture (common for fax pages) is read in parts,
  // each decoding the strip up to its last row, so the raster stays small.
  const uint64_t partRows = std::max<uint64_t>(kMaxBandBytes / (uint64_t{width} * 4), 1);
  const uint32_t band = static_cast<uint32_t>(std::min<uint64_t>(stripRows, partRows));
  const size_t rasterBytes = static_cast<size_t>(width) * band * 4;
  if (!budget.Take(rasterBytes)) return kCodecNoMemory;
  std::vector<uint32_t> raster(static_cast<size_t>(width) * band);

  char message[1024] = {};
  TIFFRGBAImage image{};
  if (TIFFRGBAImageOK(tif, message) != 1 || TIFFRGBAImageBegin(&image, tif, 0, message) != 1)
    return kCodecBadTiff;
  std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
  image.req_orientation = ORIENTATION_TOPLEFT;
  for (uint32_t row = 0; row < height; row += band) {
    const uint32_t rows = std::min(band, height - row);
    image.row_offset = static_cast<int>(row);
    image.col_offset = 0;
    const int before = errors;
    const bool read = TIFFRGBAImageGet(&image, raster.data(), width, rows) == 1;
    // libtiff gives up on a band whose first strip it cannot read at all; as
    // in one read of the whole picture, that fails the read only at the top.
    if (!read && row == 0) return kCodecBadTiff;
    if (!read) std::fill(raster.begin(), raster.end(), 0);
    if ((!read || errors != before) && row / stripRows != lastDamaged) {
      lastDamaged = row / stripRows;
      if (++damaged == strips) return kCodecBadTiff;
    }
    if (!RepackRows(raster.data(), width, rows, out + static_cast<size_t>(row) * width * 3, row,
                    height))
      return kCodecCancelled;
  }
  return kCodecOk;
}

// Decodes a picture stored in another orientation through one whole-picture
// raster, repacked in place and flipped, as libtiff delivers it bottom row first.
int ReadTiffWhole(TIFF* tif, uint32_t width, uint32_t height, ReadBudget& budget,
                  PixelBlock& block) {
  const size_t bytes = ImageBytes(width, height, 4);
  if (!budget.Take(bytes)) return kCodecNoMemory;
  block = AllocatePixels(bytes);
  uint32_t* raster = reinterpret_cast<uint32_t*>(block.get());
  if (TIFFReadRGBAImage(tif, width, height, raster, 0) != 1) return kCodecBadTiff;
  // Each packed row ends before the raster row it came from starts.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> scratch(rowBytes);
  for (uint32_t row = 0; row < height; ++row) {
    if (!RepackRows(raster + static_cast<size_t>(row) * width, width, 1, scratch.data(), row,
                    height))
      return kCodecCancelled;
    std::memcpy(block.get() + row * rowBytes, scratch.data(), rowBytes);
  }
  if (!FlipRows(block.get(), rowBytes, static_cast<int>(height))) return GetLastCodecError();
  return kCodecOk;
}

int ReadTiff(const std::string& path, RgbBuffer& out) {
  const Stopwatch clock;
  const int fd = OpenRegularFileToRead(path);
  if (fd < 0) return WithSystemReason(kCodecOpenFailed);
  struct stat st {};
  const uint64_t fileLength = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  int errors = 0;
  TiffHandle tif = OpenTiff(fd, path, errors);
  if (!tif) return kCodecBadTiff;
  uint32_t width = 0, height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  ReadResolution(tif.get());
  if (width == 0 || height == 0) return kCodecBadTiff;
  const size_t bytes = ImageBytes(width, height, 3);
  if (bytes == 0 || !ReadPixelsAllowed(width, height)) return kCodecNoMemory;
  ReadBudget budget(ReadBudgetFor(width, height));
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
  const bool inBands = orientation == ORIENTATION_TOPLEFT;
  if (inBands && !budget.Take(bytes)) return kCodecNoMemory;
  if (const int err = TakeStripTables(tif.get(), fileLength, budget)) return err;
  if (const int err = CheckTiffData(tif.get(), fileLength, height, budget)) return err;

  PixelBlock block = inBands ? AllocatePixels(bytes) : PixelBlock();
  clock.Report("alloc");
  const int err = inBands ? ReadTiffInBands(tif.get(), width, height, budget, errors, block.get())
                          : ReadTiffWhole(tif.get(), width, height, budget, block);
  if (err != kCodecOk) return err;
  tif.reset();
  clock.Report("read");
  out = RgbBuffer{static_cast<int>(width), static_cast<int>(height), std::move(block)};
  clock.Report("post");
  return kCodecOk;
}

}  // namespace

// An empty path is a file that cannot be opened (error 2), as the library opens it.
RgbBuffer TiffFileToRgb(const std::string& path) {
  return ReadPicture(path, &ReadTiff, EmptyPath::kOpened);
}

}  // namespace quillon
