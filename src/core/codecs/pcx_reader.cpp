// SPDX-License-Identifier: MIT
#include "codecs/pcx_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <vector>

#include "codecs/buffered_file_reader.h"
#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"
#include "codecs/picture_read.h"

namespace quillon {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kExtendedPaletteSize = 769;  // marker 12, then 256 x R, G, B
constexpr uint8_t kExtendedPaletteMarker = 12;
constexpr int kMaxRun = 63;

struct PcxHeader {
  int version = 0;
  int bits = 0;  // per pixel per plane
  int width = 0;
  int height = 0;
  int planes = 0;
  size_t bytesPerLine = 0;
  std::array<uint8_t, 48> palette16{};  // 16 x R, G, B
};

using Palette = std::array<uint8_t, 256 * 3>;

bool ParseHeader(const uint8_t* p, PcxHeader& h) {
  h.version = p[1];
  if (p[0] != 10 || !(h.version == 0 || h.version == 2 || h.version == 3 || h.version == 5))
    return false;
  h.bits = p[3];
  h.width = static_cast<uint16_t>(ReadLe16(p + 8) - ReadLe16(p + 4)) + 1;
  h.height = static_cast<uint16_t>(ReadLe16(p + 10) - ReadLe16(p + 6)) + 1;
  std::copy_n(p + 16, h.palette16.size(), h.palette16.begin());
  h.planes = p[65];
  h.bytesPerLine = ReadLe16(p + 66);
  const int total = h.planes * h.bits;
  const bool supported = (h.planes == 1 && (h.bits == 1 || h.bits == 4 || h.bits == 8)) ||
                         (h.bits == 1 && (h.planes == 4 || h.planes == 8)) ||
                         (h.planes == 3 && h.bits == 8);
  if (!supported || (total != 1 && total != 4 && total != 8 && total != 24)) return false;
  // Every plane row must hold the pixels of a row.
  return h.bytesPerLine * 8 >= static_cast<size_t>(h.width) * h.bits;
}

// The 256-colour palette at the end of a version 5, 8-bit file, the grey ramp,
// and the header's colours for fewer bits. A file too short for the palette
// counts as one without its marker.
Palette MakePalette(std::FILE* f, int64_t length, const PcxHeader& h) {
  Palette palette;
  const int total = h.planes * h.bits;
  bool extended = false;
  if (h.version == 5 && total == 8 && length >= static_cast<int64_t>(kExtendedPaletteSize)) {
    uint8_t tail[kExtendedPaletteSize];
    if (std::fseek(f, static_cast<long>(length - static_cast<int64_t>(kExtendedPaletteSize)),
                   SEEK_SET) == 0 &&
        std::fread(tail, 1, sizeof tail, f) == sizeof tail && tail[0] == kExtendedPaletteMarker) {
      std::copy_n(tail + 1, palette.size(), palette.begin());
      extended = true;
    }
  }
  if (!extended)
    for (int i = 0; i < 256; ++i)
      palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
  if (total < 8)
    for (int i = 0; i < 3 * (1 << total); ++i) palette[i] = h.palette16[i];
  // Some writers leave the header palette of a monochrome file blank, which
  // would turn the whole picture into one colour: read such files as black on white.
  if (total == 1 && std::equal(palette.begin(), palette.begin() + 3, palette.begin() + 3)) {
    palette[0] = palette[1] = palette[2] = 0;
    palette[3] = palette[4] = palette[5] = 255;
  }
  return palette;
}

// Decodes one scanline; a run that reaches past its end is cut there. False
// when the file ends first.
bool DecodeScanline(BufferedFileReader& file, std::vector<uint8_t>& line) {
  size_t filled = 0;
  while (filled < line.size()) {
    uint8_t b;
    if (!file.Byte(b)) return false;
    size_t run = 1;
    uint8_t value = b;
    if ((b & 0xC0) == 0xC0) {
      run = b & 0x3F;
      if (!file.Byte(value)) return false;
    }
    if (run > line.size() - filled) run = line.size() - filled;
    for (size_t i = 0; i < run; ++i) line[filled++] = value;
  }
  return true;
}

// The palette index of each pixel of a row, from one plane of packed pixels or
// from 1-bit planes (plane i giving bit i).
void RowValues(const uint8_t* line, const PcxHeader& h, std::vector<uint8_t>& values) {
  if (h.planes == 1) {
    const int bits = h.bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < h.width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bits;
      values[x] = static_cast<uint8_t>((line[bit / 8] >> (8 - bits - bit % 8)) & mask);
    }
    return;
  }
  for (int x = 0; x < h.width; ++x) {
    unsigned v = 0;
    for (int i = 0; i < h.planes; ++i)
      v |= ((line[i * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1u) << i;
    values[x] = static_cast<uint8_t>(v);
  }
}

int ReadPcx(const std::string& path, RgbBuffer& out) {
  FileHandle handle = OpenPictureFile(path);
  if (!handle) return WithSystemReason(kCodecOpenFailed);
  std::FILE* f = handle.get();
  const int64_t length = FileLength(f);
  uint8_t raw[kHeaderSize];
  PcxHeader h;
  if (length < static_cast<int64_t>(kHeaderSize) ||
      std::fread(raw, 1, sizeof raw, f) != sizeof raw || !ParseHeader(raw, h))
    return kCodecBadPcx;
  const Palette palette = MakePalette(f, length, h);
  const size_t lineBytes = h.bytesPerLine * static_cast<size_t>(h.planes);
  // Each scanline starts a new run of at most 63 bytes: a file too short for its
  // rows is damaged, and refused before the picture is allocated.
  const uint64_t leastData =
      static_cast<uint64_t>(h.height) * ((lineBytes + kMaxRun - 1) / kMaxRun);
  if (ImageBytes(h.width, h.height, 3) == 0 || !ReadPixelsAllowed(h.width, h.height))
    return kCodecNoMemory;
  if (leastData > static_cast<uint64_t>(length) - kHeaderSize) return kCodecBadPcx;
  if (std::fseek(f, static_cast<long>(kHeaderSize), SEEK_SET) != 0) return kCodecBadPcx;
  BufferedFileReader file(f, length);
  std::vector<uint8_t> line(lineBytes);
  std::vector<uint8_t> values(static_cast<size_t>(h.width));
  out = RgbBuffer::Allocate(h.width, h.height);

  for (int y = 0; y < h.height; ++y) {
    if (!DecodeScanline(file, line)) return kCodecBadPcx;
    uint8_t* dst = out.row(y);
    if (h.planes == 3) {
      const uint8_t* red = line.data();
      const uint8_t* green = red + h.bytesPerLine;
      const uint8_t* blue = green + h.bytesPerLine;
      for (int x = 0; x < h.width; ++x) {
        dst[3 * x] = red[x];
        dst[3 * x + 1] = green[x];
        dst[3 * x + 2] = blue[x];
      }
    } else {
      RowValues(line.data(), h, values);
      for (int x = 0; x < h.width; ++x) {
        const uint8_t* entry = &palette[3 * static_cast<size_t>(values[x])];
        dst[3 * x] = entry[0];
        dst[3 * x + 1] = entry[1];
        dst[3 * x + 2] = entry[2];
      }
    }
    if (!CodecProgress(y, h.height)) return kCodecCancelled;
  }
  return kCodecOk;
}

}  // namespace

RgbBuffer PcxFileToRgb(const std::string& path) { return ReadPicture(path, &ReadPcx); }

}  // namespace quillon
