// SPDX-License-Identifier: MIT
#include "codecs/dib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"

namespace quillon {

// Converts pictures between packed DIBs, device bitmaps and R, G, B buffers, and reorders pixels
// or rows in place. Reading a DIB goes through ReadDibLayout, which checks the sizes and yields
// pointers into the caller's bytes; DibRow then picks the stored row for each output row and
// DibRowToRgb expands it. Writing puts a 40-byte header in front of rows stored bottom first,
// which a positive biHeight declares. Most failures are recorded through CodecCall and give an
// empty result or false, while RgbToDibBits returns its code directly and DibRowToRgb checks
// nothing, so its callers must size the buffers.
BitmapInfoHeader BitmapInfoHeader::Read(const uint8_t* p) {
  BitmapInfoHeader h;
  h.biSize = ReadLe32(p);
  h.biWidth = static_cast<int32_t>(ReadLe32(p + 4));
  h.biHeight = static_cast<int32_t>(ReadLe32(p + 8));
  h.biPlanes = ReadLe16(p + 12);
  h.biBitCount = ReadLe16(p + 14);
  h.biCompression = ReadLe32(p + 16);
  h.biSizeImage = ReadLe32(p + 20);
  h.biXPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 24));
  h.biYPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 28));
  h.biClrUsed = ReadLe32(p + 32);
  h.biClrImportant = ReadLe32(p + 36);
  return h;
}

// Needs 40 writable bytes at p. Signed fields keep their bit pattern through the cast, so a height
// of -480 is stored as 0xFFFFFE20 and Read turns it back into -480.
void BitmapInfoHeader::Write(uint8_t* p) const {
  WriteLe32(p, biSize);
  WriteLe32(p + 4, static_cast<uint32_t>(biWidth));
  WriteLe32(p + 8, static_cast<uint32_t>(biHeight));
  WriteLe16(p + 12, biPlanes);
  WriteLe16(p + 14, biBitCount);
  WriteLe32(p + 16, biCompression);
  WriteLe32(p + 20, biSizeImage);
  WriteLe32(p + 24, static_cast<uint32_t>(biXPelsPerMeter));
  WriteLe32(p + 28, static_cast<uint32_t>(biYPelsPerMeter));
  WriteLe32(p + 32, biClrUsed);
  WriteLe32(p + 36, biClrImportant);
}

namespace {

// Table entries are four bytes in B, G, R order, hence the reversed copy. With colours at 0 the
// table is not touched, so it may then be null.
inline void PutEntry(uint8_t* dst, const uint8_t* table, int colours, unsigned index) {
  if (static_cast<int>(index) < colours) {
    const uint8_t* e = table + index * 4;
    dst[0] = e[2];
    dst[1] = e[1];
    dst[2] = e[0];
  } else {
    dst[0] = dst[1] = dst[2] = 0;
  }
}

// Colour-table entries a DIB header implies.
uint64_t DibColourCount(const BitmapInfoHeader& h) {
  // An explicit count wins at every depth, even above 8 bits, where a table may still sit between
  // header and rows. Without one, 4 bits imply 16 entries and 8 bits imply 256.
  if (h.biClrUsed != 0) return h.biClrUsed;
  if (h.biBitCount <= 8) return uint64_t{1} << h.biBitCount;
  return 0;
}

// The pointers refer into the PackedDib that was read, so a layout is usable only while that
// vector lives and is not resized. The height here is positive; the row order remains in the sign
// of header.biHeight.
struct DibLayout {
  BitmapInfoHeader header;
  const uint8_t* table = nullptr;
  int colours = 0;
  const uint8_t* bits = nullptr;
  uint64_t rowBytes = 0;
  int width = 0;
  int height = 0;
};

// Checks that a packed DIB holds its header, table and rows; false otherwise.
bool ReadDibLayout(const PackedDib& dib, DibLayout& out) {
  if (dib.size() < kBitmapInfoHeaderSize) return false;
  out.header = BitmapInfoHeader::Read(dib.data());
  const BitmapInfoHeader& h = out.header;
  if (h.biSize < kBitmapInfoHeaderSize || h.biSize > dib.size()) return false;
  // Widened before negating, because the most negative 32-bit height has no positive 32-bit
  // counterpart.
  int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  if (ImageBytes(h.biWidth, height, 3) == 0) return false;
  uint64_t entries = DibColourCount(h);
  // Three 4-byte channel masks precede the rows in this form, and they take the same space as
  // three table entries.
  if (h.biBitCount > 8 && h.biCompression == kBiBitfields) entries += 3;
  uint64_t offset = h.biSize + entries * 4;
  uint64_t rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
  // The offset is compared first so that the subtraction cannot wrap. For 3 x 2 pixels at 24 bits
  // a row takes 12 bytes, so with a 40-byte header and no table the DIB needs at least 64.
  if (offset > dib.size() || rowBytes * static_cast<uint64_t>(height) > dib.size() - offset)
    return false;
  out.table = dib.data() + h.biSize;
  // No index exceeds 255, so more entries are of no use to the row conversion. The offset above
  // still counts the full table: with biClrUsed at 300, the rows start after 300 entries.
  out.colours = static_cast<int>(std::min<uint64_t>(DibColourCount(h), 256));
  out.bits = dib.data() + offset;
  out.rowBytes = rowBytes;
  out.width = h.biWidth;
  out.height = static_cast<int>(height);
  return true;
}

// Stored row holding output row r (from the top).
inline const uint8_t* DibRow(const DibLayout& d, int r) {
  // In a bottom-up DIB of 480 rows, output row 0 is stored row 479; a negative height means the
  // stored order is already top-down.
  int stored = d.header.biHeight < 0 ? r : d.height - 1 - r;
  return d.bits + static_cast<uint64_t>(stored) * d.rowBytes;
}

}  // namespace

void DibRowToRgb(const uint8_t* src, uint8_t* dst, int pixels, int bitCount,
                 const uint8_t* colourTable, int colours) {
  switch (bitCount) {
    // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 5.
    case 1:
      for (int i = 0; i < pixels; ++i)
        PutEntry(dst + i * 3, colourTable, colours, (src[i / 8] >> (7 - i % 8)) & 1);
      break;
    case 4:
      for (int i = 0; i < pixels; ++i) {
        unsigned b = src[i / 2];
        PutEntry(dst + i * 3, colourTable, colours, (i % 2 == 0) ? (b >> 4) : (b & 15));
      }
      break;
    case 8:
      for (int i = 0; i < pixels; ++i) PutEntry(dst + i * 3, colourTable, colours, src[i]);
      break;
    // Five bits per channel with red highest; the top bit is ignored. The low three bits are
    // filled with ones, so 31 becomes 255 and 0 becomes 7.
    case 16:
      for (int i = 0; i < pixels; ++i) {
        unsigned v = ReadLe16(src + i * 2);
        dst[i * 3] = static_cast<uint8_t>((((v >> 10) & 31) << 3) | 7);
        dst[i * 3 + 1] = static_cast<uint8_t>((((v >> 5) & 31) << 3) | 7);
        dst[i * 3 + 2] = static_cast<uint8_t>(((v & 31) << 3) | 7);
      }
      break;
    // The source and destination must be different buffers: red is written to byte 0 before blue
    // is read from there.
    case 24:
      for (int i = 0; i < pixels; ++i) {
        dst[i * 3] = src[i * 3 + 2];
        dst[i * 3 + 1] = src[i * 3 + 1];
        dst[i * 3 + 2] = src[i * 3];
      }
      break;
    case 32:
      for (int i = 0; i < pixels; ++i) {
        dst[i * 3] = src[i * 4 + 2];
        dst[i * 3 + 1] = src[i * 4 + 1];
        dst[i * 3 + 2] = src[i * 4];
      }
      break;
    default:
      break;
  }
}

// The stride has to be at least w * 3, or a row would overwrite part of the one before it. Stored
// row k comes from picture row h - 1 - k, so with three rows the first one written is row 2.
int RgbToDibBits(const uint8_t* rgb, uint8_t* out, int w, int h, size_t stride) {
  if (!rgb || !out || w <= 0 || h <= 0 || stride == 0) return kCodecBadParam;
  size_t rowBytes = static_cast<size_t>(w) * 3;
  for (int k = 0; k < h; ++k) {
    const uint8_t* src = rgb + static_cast<size_t>(h - 1 - k) * rowBytes;
    uint8_t* dst = out + static_cast<size_t>(k) * stride;
    for (int x = 0; x < w; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return kCodecOk;
}

PackedDib BitmapToDib(const Bitmap& bitmap, uint32_t compression) {
  CodecCall call;
  if (compression == kBiBitfields) {
    call.Fail(kCodecInternal);
    return {};
  }
  // The rows are copied straight out of the pixel vector, so it must really hold stride times
  // height bytes.
  if (bitmap.empty() || bitmap.pixels.size() < bitmap.stride() * bitmap.height ||
      ImageBytes(bitmap.width, bitmap.height, 4) == 0) {
    call.Fail(kCodecBadParam);
    return {};
  }
  BitmapInfoHeader h;
  h.biWidth = bitmap.width;
  h.biHeight = bitmap.height;
  h.biBitCount = 32;
  h.biCompression = compression;
  uint64_t rowBytes = DibRowBytes(bitmap.width, 32);
  h.biSizeImage = static_cast<uint32_t>(rowBytes * bitmap.height);
  PackedDib dib;
  try {
    dib.resize(kBitmapInfoHeaderSize + rowBytes * bitmap.height);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  h.Write(dib.data());
  uint8_t* bits = dib.data() + kBitmapInfoHeaderSize;
  // At 32 bits a row is already a whole number of words, so rowBytes is width * 4 with no padding.
  for (int y = 0; y < bitmap.height; ++y)
    std::memcpy(bits + static_cast<size_t>(bitmap.height - 1 - y) * rowBytes, bitmap.row(y),
                bitmap.stride());
  return dib;
}

RgbBuffer DibToRgb(const PackedDib& dib) {
  CodecCall call;
  DibLayout d;
  if (!ReadDibLayout(dib, d)) {
    call.Fail(kCodecBadParam);
    return {};
  }
  // Checked after the layout, so a malformed DIB is reported as a bad parameter whatever its
  // compression field says.
  if (d.header.biCompression != kBiRgb) {
    call.Fail(kCodecRleBmp);
    return {};
  }
  RgbBuffer out;
  try {
    out = RgbBuffer::Allocate(d.width, d.height);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  for (int r = 0; r < d.height; ++r)
    DibRowToRgb(DibRow(d, r), out.row(r), d.width, d.header.biBitCount, d.table, d.colours);
  return out;
}

Bitmap DibToBitmap(const PackedDib& dib) {
  CodecCall call;
  DibLayout d;
  if (!ReadDibLayout(dib, d) || d.header.biCompression != kBiRgb) {
    call.Fail(kCodecBadParam);
    return {};
  }
  Bitmap out;
  std::vector<uint8_t> row;
  try {
    out.pixels.resize(ImageBytes(d.width, d.height, 4));
    row.resize(static_cast<size_t>(d.width) * 3);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  out.width = d.width;
  out.height = d.height;
  for (int r = 0; r < d.height; ++r) {
    // Each row passes through one reusable R, G, B row, which lets all depths share the same
    // conversion; the loop below then puts the bytes back into B, G, R order.
    DibRowToRgb(DibRow(d, r), row.data(), d.width, d.header.biBitCount, d.table, d.colours);
    uint8_t* dst = out.row(r);
    for (int x = 0; x < d.width; ++x) {
      dst[x * 4] = row[x * 3 + 2];
      dst[x * 4 + 1] = row[x * 3 + 1];
      dst[x * 4 + 2] = row[x * 3];
      dst[x * 4 + 3] = 0;
    }
  }
  return out;
}

Bitmap RgbToBitmap(const uint8_t* rgb, int w, int h) {
  CodecCall call;
  if (!rgb || ImageBytes(w, h, 3) == 0) {
    call.Fail(kCodecBadParam);
    return {};
  }
  // A width of 5 gives 120 bits, rounded up to 16 bytes, of which 15 hold pixels. The last byte
  // stays zero from the resize.
  size_t stride = DibRowBytes(w, 24);
  PackedDib dib;
  try {
    dib.resize(kBitmapInfoHeaderSize + stride * h);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  RgbToDibBits(rgb, dib.data() + kBitmapInfoHeaderSize, w, h, stride);
  BitmapInfoHeader header;
  header.biWidth = w;
  header.biHeight = h;
  // Compression keeps its default of kBiRgb, the only value DibToBitmap accepts.
  header.biBitCount = 24;
  header.biSizeImage = static_cast<uint32_t>(stride * h);
  header.Write(dib.data());
  return DibToBitmap(dib);
}

RgbBuffer BitmapToRgb(const Bitmap& bitmap) {
  // The same bytes as DibToRgb(BitmapToDib(bitmap, BI_RGB)), without the
  // intermediate DIB: a 4K capture is converted in one pass.
  CodecCall call;
  if (bitmap.empty() || bitmap.pixels.size() < bitmap.stride() * bitmap.height) {
    call.Fail(kCodecBadParam);
    return {};
  }
  RgbBuffer out;
  try {
    out = RgbBuffer::Allocate(bitmap.width, bitmap.height);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  // The 32-bit case does not use the colour table, so a null table with 0 colours is enough here.
  for (int y = 0; y < bitmap.height; ++y)
    DibRowToRgb(bitmap.row(y), out.row(y), bitmap.width, 32, nullptr, 0);
  return out;
}

bool SwapRedBlue(uint8_t* buf, int w, int h) {
  CodecCall call;
  if (!buf) return call.Fail(kCodecBadParam);
  // A negative size counts as zero, so nothing is swapped and the call succeeds. Pixels are taken
  // as three bytes each with no padding between rows.
  size_t n = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
  for (size_t i = 0; i < n; ++i) std::swap(buf[i * 3], buf[i * 3 + 2]);
  return true;
}

bool FlipRows(uint8_t* buf, size_t rowBytes, int rows) {
  CodecCall call;
  if (!buf) return call.Fail(kCodecBadParam);
  PixelBlock scratch;
  try {
    scratch = AllocateUninitialisedPixels(rowBytes);
  } catch (const std::bad_alloc&) {
    return call.Fail(kCodecNoMemory);
  }
  // Rounding up includes the middle row of an odd count: five rows give the pairs 0 and 4, 1 and
  // 3, then 2 with itself, reported as steps 0, 2 and 4 of 5.
  for (int i = 0; i < (rows + 1) / 2; ++i) {
    uint8_t* a = buf + static_cast<size_t>(i) * rowBytes;
    uint8_t* b = buf + static_cast<size_t>(rows - 1 - i) * rowBytes;
    // The middle row needs no exchange, and memcpy must not be given overlapping ranges.
    if (a != b) {
      std::memcpy(scratch.get(), a, rowBytes);
      std::memcpy(a, b, rowBytes);
      std::memcpy(b, scratch.get(), rowBytes);
    }
    // Stopping early keeps the exchanges already made, so the buffer is then only partly reversed.
    if (!CodecProgress(2 * i, rows)) return false;
  }
  return true;
}

}  // namespace quillon
