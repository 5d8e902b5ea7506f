// SPDX-License-Identifier: MIT
#include "codecs/bmp_writer.h"

#include <cstring>
#include <new>
#include <vector>

#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "codecs/file_handle.h"
#include "codecs/pixel_buffer.h"

namespace quillon {

namespace {

// Packs one row of indices, most significant bits first, `bits` bits each.
void PackIndices(const uint8_t* src, int w, int bits, uint8_t* dst) {
  const unsigned mask = (1u << bits) - 1;
  unsigned acc = 0;
  int filled = 0;
  size_t out = 0;
  for (int x = 0; x < w; ++x) {
    acc = (acc << bits) | (src[x] & mask);
    filled += bits;
    if (filled == 8) {
      dst[out++] = static_cast<uint8_t>(acc);
      acc = 0;
      filled = 0;
    }
  }
  if (filled > 0) dst[out] = static_cast<uint8_t>(acc << (8 - filled));
}

// The common writer: rows are already bottom-up; 24 bits are B, G, R.
int WriteBmp(const std::string& path, const uint8_t* rows, int w, int h, int bits, int colours,
             const uint8_t* palette) {
  if (!rows) return kCodecBadParam;
  if (bits == 1 || bits == 4 || bits == 8) {
    if (!palette) return kCodecBadParam;
  } else if (bits == 24) {
    colours = 0;
  } else {
    return kCodecBadParam;
  }
  if (colours < 0 || colours > 256) return kCodecBadParam;
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(colours);
  const uint64_t rowBytes = DibRowBytes(w, bits);
  const uint64_t imageSize = rowBytes * static_cast<uint64_t>(h);
  const uint64_t fileSize = imageSize + offset;
  if (fileSize > 0xFFFFFFFFu) return kCodecBadParam;

  FileHandle file = OpenFile(path, "wb");
  if (!file) return WithSystemReason(kCodecOpenFailed);
  std::FILE* f = file.get();

  std::vector<uint8_t> head(offset, 0);
  head[0] = 'B';
  head[1] = 'M';
  WriteLe32(&head[2], static_cast<uint32_t>(fileSize));
  WriteLe32(&head[10], offset);
  BitmapInfoHeader info;
  info.biWidth = w;
  info.biHeight = h;
  info.biBitCount = static_cast<uint16_t>(bits);
  info.biSizeImage = static_cast<uint32_t>(imageSize);
  info.biClrUsed = static_cast<uint32_t>(colours);
  info.biClrImportant = static_cast<uint32_t>(colours);
  info.Write(&head[14]);
  for (int i = 0; i < colours; ++i) std::memcpy(&head[54 + 4 * i], palette + 4 * i, 3);
  uint64_t written = std::fwrite(head.data(), 1, head.size(), f);

  std::vector<uint8_t> row(rowBytes, 0);
  const size_t srcRow = bits == 24 ? static_cast<size_t>(w) * 3 : static_cast<size_t>(w);
  for (int i = 0; i < h; ++i) {
    if (!CodecProgress(i, h)) return kCodecCancelled;
    const uint8_t* src = rows + static_cast<size_t>(i) * srcRow;
    if (bits == 24)
      std::memcpy(row.data(), src, srcRow);
    else
      PackIndices(src, w, bits, row.data());
    size_t n = std::fwrite(row.data(), 1, row.size(), f);
    if (n != row.size()) return WithSystemReason(kCodecWriteFailed);
    written += n;
  }
  if (std::fflush(f) != 0) return WithSystemReason(kCodecWriteFailed);
  if (written != fileSize) return kCodecWriteFailed;
  FILE* raw = file.release();
  if (std::fclose(raw) != 0) return WithSystemReason(kCodecWriteFailed);
  return kCodecOk;
}

}  // namespace

bool RgbToBmpFile(const std::string& path, const uint8_t* rgb, int w, int h) {
  CodecCall call;
  const size_t bytes = ImageBytes(w, h, 3);
  if (!rgb || bytes == 0) return call.Fail(kCodecBadParam);
  PixelBlock copy;
  try {
    copy = AllocateUninitialisedPixels(bytes);
  } catch (const std::bad_alloc&) {
    return call.Fail(kCodecNoMemory);
  }
  std::memcpy(copy.get(), rgb, bytes);
  if (!SwapRedBlue(copy.get(), w, h) || !FlipRows(copy.get(), static_cast<size_t>(w) * 3, h))
    return call.Fail(GetLastCodecError());
  int err = WriteBmp(path, copy.get(), w, h, 24, 0, nullptr);
  return err == kCodecOk || call.Fail(err);
}

bool IndexedToBmpFile(const std::string& path, const uint8_t* idx, int w, int h, int bits,
                      int colours, const uint8_t* palette) {
  CodecCall call;
  const size_t bytes = ImageBytes(w, h, 1);
  if (!idx || bytes == 0) return call.Fail(kCodecBadParam);
  if (bits != 1 && bits != 4 && bits != 8) return call.Fail(kCodecBadParam);
  PixelBlock copy;
  try {
    copy = AllocateUninitialisedPixels(bytes);
  } catch (const std::bad_alloc&) {
    return call.Fail(kCodecNoMemory);
  }
  std::memcpy(copy.get(), idx, bytes);
  if (!FlipRows(copy.get(), static_cast<size_t>(w), h)) return call.Fail(GetLastCodecError());
  int err = WriteBmp(path, copy.get(), w, h, bits, colours, palette);
  return err == kCodecOk || call.Fail(err);
}

}  // namespace quillon
