// SPDX-License-Identifier: MIT
#include "codecs/bmp_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/dib.h"
#include "codecs/file_handle.h"
#include "codecs/pixel_buffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// File row i (0 the bottom one) as stored, without its padding.
using StoredRow = std::function<void(int i, uint8_t* out)>;

// Rows go out through a buffer of about this size, so a large picture takes a few
// large writes and never a copy of itself.
constexpr size_t kWriteBytes = size_t{256} << 10;

// The common writer: `stored` gives each row as it goes into the file (bottom-up;
// 24 bits as B, G, R).
int WriteBmp(const std::string& path, const StoredRow& stored, int w, int h, int bits,
             int colours, const uint8_t* palette) {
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

  const size_t rowsPerWrite = std::max<size_t>(1, kWriteBytes / rowBytes);
  std::vector<uint8_t> rows(rowsPerWrite * rowBytes, 0);  // the padding stays zero
  size_t pending = 0;
  auto flush = [&] {
    const size_t bytes = pending * rowBytes;
    const size_t n = std::fwrite(rows.data(), 1, bytes, f);
    written += n;
    pending = 0;
    return n == bytes;
  };
  for (int i = 0; i < h; ++i) {
    if (!CodecProgress(i, h)) {
      flush();
      return kCodecCancelled;
    }
    stored(i, rows.data() + pending * rowBytes);
    if (++pending == rowsPerWrite && !flush()) return WithSystemReason(kCodecWriteFailed);
  }
  if (!flush()) return WithSystemReason(kCodecWriteFailed);
  if (std::fflush(f) != 0) return WithSystemReason(kCodecWriteFailed);
  if (written != fileSize) return kCodecWriteFailed;
  FILE* raw = file.release();
  if (std::fclose(raw) != 0) return WithSystemReason(kCodecWriteFailed);
  return kCodecOk;
}

#if defined(__x86_64__) || defined(__i386__)
// Five pixels per step: a 16-byte load, a byte shuffle and a 16-byte store whose last
// byte the next step writes again. Returns the pixels it did.
__attribute__((target("ssse3"))) int SwapIntoBgrSsse3(const uint8_t* rgb, uint8_t* bgr, int w) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  int x = 0;
  for (; 3 * x + 16 <= 3 * w; x += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * x), _mm_shuffle_epi8(v, order));
  }
  return x;
}
#endif

// One top-down RGB row as a stored BGR row.
void SwapIntoBgr(const uint8_t* rgb, uint8_t* bgr, int w) {
  int x = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("ssse3")) x = SwapIntoBgrSsse3(rgb, bgr, w);
#endif
  for (; x < w; ++x) {
    bgr[3 * x] = rgb[3 * x + 2];
    bgr[3 * x + 1] = rgb[3 * x + 1];
    bgr[3 * x + 2] = rgb[3 * x];
  }
}

}  // namespace

bool RgbToBmpFile(const std::string& path, const uint8_t* rgb, int w, int h) {
  CodecCall call;
  const size_t bytes = ImageBytes(w, h, 3);
  if (!rgb || bytes == 0) return call.Fail(kCodecBadParam);
  const size_t stride = static_cast<size_t>(w) * 3;
  int err = kCodecOk;
  try {
    err = WriteBmp(
        path,
        [&](int i, uint8_t* out) { SwapIntoBgr(rgb + static_cast<size_t>(h - 1 - i) * stride, out, w); },
        w, h, 24, 0, nullptr);
  } catch (const std::bad_alloc&) {
    err = kCodecNoMemory;
  }
  return err == kCodecOk || call.Fail(err);
}

bool IndexedToBmpFile(const std::string& path, const uint8_t* idx, int w, int h, int bits,
                      int colours, const uint8_t* palette) {
  CodecCall call;
  const size_t bytes = ImageBytes(w, h, 1);
  if (!idx || bytes == 0) return call.Fail(kCodecBadParam);
  if (bits != 1 && bits != 4 && bits != 8) return call.Fail(kCodecBadParam);
  int err = kCodecOk;
  try {
    err = WriteBmp(
        path,
        [&](int i, uint8_t* out) {
          PackIndices(idx + static_cast<size_t>(h - 1 - i) * static_cast<size_t>(w), w, bits, out);
        },
        w, h, bits, colours, palette);
  } catch (const std::bad_alloc&) {
    err = kCodecNoMemory;
  }
  return err == kCodecOk || call.Fail(err);
}

}  // namespace quillon
