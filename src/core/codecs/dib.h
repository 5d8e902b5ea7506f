// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/pixel_buffer.h"
#include "platform/bitmap.h"

namespace quillon {

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;
inline constexpr uint32_t kBiBitfields = 3;
inline constexpr size_t kBitmapInfoHeaderSize = 40;

// The 40-byte BITMAPINFOHEADER, as stored (little-endian) in DIBs and BMP files.
struct BitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = kBiRgb;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;

  static BitmapInfoHeader Read(const uint8_t* p);
  void Write(uint8_t* p) const;
};

// Bytes of one stored row: bitCount x width bits rounded up to whole 32-bit words.
constexpr uint64_t DibRowBytes(int64_t width, int bitCount) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
}

// A packed DIB: header, colour table (B, G, R, 0 entries), rows bottom-up.
using PackedDib = std::vector<uint8_t>;

// Converts one stored row of `pixels` pixels to R, G, B triples. For 1, 4 and
// 8 bits an index at or past `colours` reads as black; other bit counts than
// 1, 4, 8, 16, 24 and 32 write nothing.
void DibRowToRgb(const uint8_t* src, uint8_t* dst, int pixels, int bitCount,
                 const uint8_t* colourTable, int colours);

// Writes the rows bottom row first, each pixel as B, G, R, rows `stride` bytes
// apart; padding bytes are not touched. Returns 0, or 5 for a null or zero argument.
int RgbToDibBits(const uint8_t* rgb, uint8_t* out, int w, int h, size_t stride);

// A device picture as a packed DIB of its own depth (32 bits, no colour table).
// BI_BITFIELDS is refused with error 17.
PackedDib BitmapToDib(const Bitmap& bitmap, uint32_t compression);

// A packed DIB as an RgbBuffer. Error 5 for no or a malformed DIB, 7 for a compressed one.
RgbBuffer DibToRgb(const PackedDib& dib);

// A packed DIB of any supported depth as a device picture.
Bitmap DibToBitmap(const PackedDib& dib);

// An RgbBuffer as a device picture (for the clipboard), through a 24-bit DIB.
Bitmap RgbToBitmap(const uint8_t* rgb, int w, int h);

// A captured device picture as an RgbBuffer.
RgbBuffer BitmapToRgb(const Bitmap& bitmap);

// Exchanges bytes 0 and 2 of each of the w x h pixels in place.
bool SwapRedBlue(uint8_t* buf, int w, int h);

// Reverses the order of the rows in place, reporting progress after each exchange.
bool FlipRows(uint8_t* buf, size_t rowBytes, int rows);

}  // namespace quillon
