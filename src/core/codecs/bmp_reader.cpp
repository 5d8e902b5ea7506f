// SPDX-License-Identifier: MIT
#include "codecs/bmp_reader.h"

#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "codecs/buffered_file_reader.h"
#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "codecs/file_handle.h"
#include "codecs/picture_read.h"

namespace quillon {

namespace {

// Reads a BMP file into an RGB buffer, with plain, bit-field and run-length pixel data. ReadBmp
// drives the work: ReadBmpHeader leaves the file at the colour table, ReadColourTable reads from
// there, and a seek to the declared offset leads to the pixels. Sizes are checked against the
// program's limit and the file's length before the buffer is allocated. Rows are then converted
// one by one, or ReadRle runs its state machine; failure and cancelling travel back as codec
// codes.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kOs2CoreHeaderSize = 12;
// Larger info headers than this are not BMP files (V5, the largest, is 124 bytes).
constexpr uint32_t kMaxInfoHeaderSize = 4096;
constexpr uint64_t kMinRleBytesPerRow = 1;

struct BmpHeader {
  uint32_t pixelOffset = 0;
  BitmapInfoHeader info;
  int entrySize = 4;          // colour-table entry: 4 bytes, 3 in OS/2 core files
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue bit fields
};

// Reads the file header, the info header (of whatever size it declares) and,
// for bit-field files, the masks; leaves the file at the colour table.
int ReadBmpHeader(std::FILE* f, BmpHeader& out) {
  uint8_t fh[kFileHeaderSize];
  if (std::fread(fh, 1, sizeof fh, f) != sizeof fh) return kCodecReadFailed;
  if (fh[0] != 'B' || fh[1] != 'M') return kCodecBadBmp;
  out.pixelOffset = ReadLe32(fh + 10);

  uint8_t ih[64] = {};
  // The first four bytes give the header's own size, which decides how the rest is laid out.
  if (std::fread(ih, 1, 4, f) != 4) return kCodecReadFailed;
  uint32_t size = ReadLe32(ih);
  if (size == kOs2CoreHeaderSize) {
    // The core header has 16-bit fields: width, height, planes and bit count fill the remaining
    // eight bytes.
    if (std::fread(ih + 4, 1, 8, f) != 8) return kCodecReadFailed;
    out.info.biSize = size;
    out.info.biWidth = ReadLe16(ih + 4);
    out.info.biHeight = ReadLe16(ih + 6);
    out.info.biPlanes = ReadLe16(ih + 8);
    out.info.biBitCount = ReadLe16(ih + 10);
    out.entrySize = 3;
    return kCodecOk;
  }
  if (size < kBitmapInfoHeaderSize || size > kMaxInfoHeaderSize) return kCodecBadBmp;
  // At most 64 bytes are kept and the rest is skipped. For a header of 124 bytes, 60 more are read
  // and 60 passed over, so the file still ends up just behind the header.
  size_t keep = size < sizeof ih ? size : sizeof ih;
  if (std::fread(ih + 4, 1, keep - 4, f) != keep - 4) return kCodecReadFailed;
  if (size > keep && std::fseek(f, static_cast<long>(size - keep), SEEK_CUR) != 0)
    return kCodecBadBmp;
  out.info = BitmapInfoHeader::Read(ih);
  if (out.info.biCompression == kBiBitfields) {
    // A header of 52 bytes or more holds the masks itself, at offset 40. With a shorter one they
    // follow it, and reading them moves the file on to the colour table.
    if (size >= kBitmapInfoHeaderSize + 12) {
      for (int i = 0; i < 3; ++i) out.masks[i] = ReadLe32(ih + 40 + 4 * i);
    } else {
      uint8_t m[12];
      if (std::fread(m, 1, sizeof m, f) != sizeof m) return kCodecReadFailed;
      for (int i = 0; i < 3; ++i) out.masks[i] = ReadLe32(m + 4 * i);
    }
  }
  return kCodecOk;
}

// Expands a bit-field component to 8 bits, scaling the full range of the field.
struct FieldScale {
  int shift = 0;
  uint32_t max = 0;

  explicit FieldScale(uint32_t mask) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    uint32_t m = mask >> shift;
    // Mask 0x07E0 gives shift 5 and max 63. A full 32-bit mask is taken apart because shifting by
    // 32 is undefined. If the mask has gaps, only its lowest run of ones counts.
    max = (m == 0xFFFFFFFFu) ? m : (1u << std::countr_one(m)) - 1;
  }
  uint8_t operator()(uint32_t v) const {
    if (max == 0) return 0;
    uint64_t c = (v >> shift) & max;
    // Adding max / 2 rounds to nearest: 32 of 63 becomes (8160 + 31) / 63 = 130. The 64-bit
    // product cannot overflow even for a 32-bit field.
    return static_cast<uint8_t>((c * 255 + max / 2) / max);
  }
};

void BitfieldRowToRgb(const uint8_t* src, uint8_t* dst, int pixels, int bitCount,
                      const FieldScale (&fields)[3]) {
  for (int i = 0; i < pixels; ++i) {
    uint32_t v = bitCount == 16 ? ReadLe16(src + i * 2) : ReadLe32(src + i * 4);
    dst[i * 3] = fields[0](v);
    dst[i * 3 + 1] = fields[1](v);
    dst[i * 3 + 2] = fields[2](v);
  }
}

// Reads the colour table into B, G, R, 0 entries.
int ReadColourTable(std::FILE* f, const BmpHeader& header, int colours,
                    std::vector<uint8_t>& table) {
  // Entries of three bytes are widened to four, the last staying 0, so later code sees one layout.
  // With no colours nothing is read and the table stays empty.
  table.assign(static_cast<size_t>(colours) * 4, 0);
  std::vector<uint8_t> raw(static_cast<size_t>(colours) * header.entrySize);
  if (!raw.empty() && std::fread(raw.data(), 1, raw.size(), f) != raw.size())
    return kCodecReadFailed;
  for (int i = 0; i < colours; ++i)
    std::memcpy(&table[static_cast<size_t>(i) * 4], &raw[static_cast<size_t>(i) * header.entrySize],
                3);
  return kCodecOk;
}

enum class RleState { kCount, kColour, kEscape, kCode, kAbsolute, kDx, kDy };

// The RLE4 / RLE8 state machine. The file is at the pixel data.
int ReadRle(std::FILE* f, const BmpHeader& header, const std::vector<uint8_t>& table,
            int colours, RgbBuffer& out) {
  const int bits = header.info.biBitCount;
  const int64_t width = out.width;
  const int64_t height = out.height;
  BufferedFileReader reader(f, FileLength(f));
  uint8_t run[256] = {};
  int64_t x = 0;
  int64_t y = height - 1;
  int64_t lastY = y;
  int runLength = 0;
  int pending = 0;
  uint64_t number = 0;
  bool ended = false;  // an end of line moved above the top row
  RleState state = RleState::kCount;
  uint8_t b = 0;
  while (true) {
    // Data may stop without an end-of-bitmap code only after the top row was closed.
    if (!reader.Byte(b)) return ended ? kCodecOk : kCodecReadFailed;
    ++number;
    if (y != lastY) {
      lastY = y;
      if (!ended && !CodecProgress(static_cast<int>(height - y - 1), static_cast<int>(height)))
        return kCodecCancelled;
    }
    // Codes start on odd byte numbers. A zero on an even one is the padding after an absolute run
    // of odd byte length; it falls through to kCount, which ignores it.
    if (state == RleState::kCount && b == 0 && (number & 1)) {
      state = RleState::kEscape;
      continue;
    }
    // Once the picture has ended only the end-of-bitmap code may follow.
    if (ended && state != RleState::kEscape && !(state == RleState::kCount && b == 0))
      return kCodecBadBmp;
    switch (state) {
      case RleState::kCount:
        runLength = b;
        if (b != 0) state = RleState::kColour;
        break;
      case RleState::kColour:
        // In RLE4 a byte holds two pixels, so a run of 5 fills 3 bytes. A count is at most 255,
        // which fits run.
        std::memset(run, b, bits == 8 ? runLength : (runLength + 1) / 2);
        pending = runLength;
        state = RleState::kCount;
        break;
      case RleState::kEscape:
        if (ended && b != 1) return kCodecBadBmp;
        state = RleState::kCode;
        [[fallthrough]];
      case RleState::kCode:
        if (b == 0) {
          x = 0;
          --y;
          state = RleState::kCount;
          if (y < 0) {
            ended = true;
            // Skips the check below, which would reject the negative y; an end of line after the
            // top row is allowed.
            continue;
          }
        } else if (b == 1) {
          return kCodecOk;
        } else if (b == 2) {
          state = RleState::kDx;
        } else {
          runLength = b;
          state = RleState::kAbsolute;
        }
        break;
      case RleState::kAbsolute:
        run[0] = b;
        if (bits == 8) {
          pending = 1;
          --runLength;
        } else {
          // Each byte is drawn as soon as it is read. For 3 pixels in RLE4 the first byte gives 2
          // and the second 1, leaving runLength at -1, which ends the run.
          pending = runLength >= 2 ? 2 : 1;
          runLength -= 2;
        }
        if (runLength <= 0) state = RleState::kCount;
        break;
      case RleState::kDx:
        x += b;
        state = RleState::kDy;
        break;
      case RleState::kDy:
        y -= b;
        state = RleState::kCount;
        break;
    }
    // Catches a delta that jumps above the top row, before y is used to find a row.
    if (y < 0 && !ended) return kCodecBadBmp;
    if (pending > 0) {
      // Runs do not wrap to the next row. This also catches a delta that moved x past the right
      // edge, since kDx itself checks nothing.
      if (x + pending > width) return kCodecBadBmp;
      DibRowToRgb(run, out.row(static_cast<int>(y)) + x * 3, pending, bits, table.data(), colours);
      x += pending;
      pending = 0;
    }
  }
}

int ReadBmp(const std::string& path, RgbBuffer& out) {
  FileHandle file = OpenPictureFile(path);
  if (!file) return WithSystemReason(kCodecOpenFailed);
  std::FILE* f = file.get();
  const int64_t fileLength = FileLength(f);

  BmpHeader header;
  if (int err = ReadBmpHeader(f, header)) return err;
  const BitmapInfoHeader& info = header.info;
  if (info.biWidth <= 0) return kCodecOk;

  const int bits = info.biBitCount;
  const bool rle = (info.biCompression == kBiRle8 && bits == 8) ||
                   (info.biCompression == kBiRle4 && bits == 4);
  const bool bitfields = info.biCompression == kBiBitfields && (bits == 16 || bits == 32) &&
                         header.entrySize == 4;
  if (info.biCompression != kBiRgb && !rle && !bitfields) return kCodecBadBmp;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return kCodecBadBmp;

  // A count of 0 stands for the full table of the depth: 256 for 8 bits. At 16 bits it comes to
  // 65536, which the limit below turns into no table.
  uint64_t colours = info.biClrUsed != 0 ? info.biClrUsed : (uint64_t{1} << (bits > 16 ? 0 : bits));
  if (rle) {
    if (colours > 256) return kCodecBadBmp;
  } else if (colours > 256 || bits >= 32) {
    colours = 0;
  }
  if (bits == 24 || bits == 32 || bitfields) colours = 0;

  std::vector<uint8_t> table;
  // Must come before the seek, because the table is read from where ReadBmpHeader left the file.
  if (int err = ReadColourTable(f, header, static_cast<int>(colours), table)) return err;
  if (std::fseek(f, static_cast<long>(header.pixelOffset), SEEK_SET) != 0) return kCodecBadBmp;

  // Refuse sizes above the program's limit, and sizes the file's bytes cannot
  // hold (a damaged file), before allocating anything.
  const int64_t h = info.biHeight < 0 ? -static_cast<int64_t>(info.biHeight) : info.biHeight;
  if (h == 0) return kCodecBadBmp;
  if (ImageBytes(info.biWidth, h, 3) == 0) return kCodecNoMemory;
  if (fileLength < 0) return kCodecReadFailed;
  if (header.pixelOffset > static_cast<uint64_t>(fileLength)) return kCodecBadBmp;
  const uint64_t dataBytes = static_cast<uint64_t>(fileLength) - header.pixelOffset;
  const uint64_t rowBytes = DibRowBytes(info.biWidth, bits);
  if (!rle && rowBytes * static_cast<uint64_t>(h) > dataBytes) return kCodecBadBmp;
  // Encoders end every run-length row with an end-of-line (two bytes) or
  // cross rows with deltas; data of less than a byte a row are no picture of
  // that height, however the codes could skip over it.
  if (rle && (info.biHeight < 0 || dataBytes < static_cast<uint64_t>(h) * kMinRleBytesPerRow))
    return kCodecBadBmp;

  if (!ReadPixelsAllowed(static_cast<uint64_t>(info.biWidth), h)) return kCodecNoMemory;
  out = RgbBuffer::Allocate(info.biWidth, static_cast<int>(h));
  // ReadRle begins at the bottom row and works upwards, which fits only the positive heights let
  // through above.
  if (rle) return ReadRle(f, header, table, static_cast<int>(colours), out);

  const FieldScale fields[3] = {FieldScale(header.masks[0]), FieldScale(header.masks[1]),
                                FieldScale(header.masks[2])};
  std::vector<uint8_t> row(rowBytes);
  const bool topDown = info.biHeight < 0;
  for (int64_t k = 0; k < h; ++k) {
    if (!CodecProgress(static_cast<int>(k), static_cast<int>(h))) return kCodecCancelled;
    if (std::fread(row.data(), 1, row.size(), f) != row.size()) return kCodecReadFailed;
    // A positive height means the bottom row is stored first: of 3 rows, k = 0 goes to row 2. A
    // negative height keeps the file's order.
    uint8_t* dst = out.row(static_cast<int>(topDown ? k : h - 1 - k));
    if (bitfields)
      BitfieldRowToRgb(row.data(), dst, out.width, bits, fields);
    else
      DibRowToRgb(row.data(), dst, out.width, bits, table.data(), static_cast<int>(colours));
  }
  return kCodecOk;
}

}  // namespace

RgbBuffer BmpFileToRgb(const std::string& path) { return ReadPicture(path, &ReadBmp); }

}  // namespace quillon
