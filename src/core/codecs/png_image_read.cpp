// SPDX-License-Identifier: MIT
// The plain stream is inflated whole with libdeflate, which is quick but cannot stop
// where the rows end: a stream with more data than rows, or a damaged tail, or a wrong
// checksum, is inflated again with zlib, which stops once the rows are there. Strips
// are inflated with raw zlib streams, which say where each one ended: on a block
// boundary, on a byte boundary, with every row of the strip and nothing more.
#include "codecs/png_image_read.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "codecs/codec_state.h"
#include "codecs/parallel_bands.h"
#include "codecs/png_filter.h"

namespace quillon {
namespace {

uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void AppendBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The same as the reference with the pixel size fixed, so the compiler keeps the
// bytes of the pixel to the left in registers. `in` may lie after `out` in the same
// block (rows unfiltered in place): each byte is read before its place is written.
template <int B>
bool UnfilterFixed(uint8_t type, const uint8_t* in, const uint8_t* previous, size_t n,
                   uint8_t* out) {
  switch (type) {
    case 0:
      std::memmove(out, in, n);
      return true;
    case 1:
      for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(in[i] + (i >= B ? out[i - B] : 0));
      return true;
    case 2:
      if (!previous) {
        std::memmove(out, in, n);
        return true;
      }
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + previous[i]);
      return true;
    case 3:
      for (size_t i = 0; i < n; ++i) {
        const int left = i >= B ? out[i - B] : 0;
        const int up = previous ? previous[i] : 0;
        out[i] = static_cast<uint8_t>(in[i] + ((left + up) >> 1));
      }
      return true;
    case 4:
      for (size_t i = 0; i < n; ++i) {
        const int left = i >= B ? out[i - B] : 0;
        const int up = previous ? previous[i] : 0;
        const int corner = previous && i >= B ? previous[i - B] : 0;
        out[i] = static_cast<uint8_t>(in[i] + PaethPredictor(left, up, corner));
      }
      return true;
    default:
      return false;
  }
}

bool UnfilterRow(uint8_t type, const uint8_t* in, const uint8_t* previous, size_t n, int bpp,
                 uint8_t* out) {
  switch (bpp) {
    case 3:
      return UnfilterFixed<3>(type, in, previous, n, out);
    case 4:
      return UnfilterFixed<4>(type, in, previous, n, out);
    default:
      return reference::UnfilterPngRow(type, in, previous, n, bpp, out);
  }
}

// Unfilters rows first..end-1, inflated at their filtered places in `block`: packed
// at the block's start, or (`inPlace`) where they lie, each after its filter byte.
// False for an unknown filter or a cancelled read (`cancelled` says).
bool UnfilterRows(uint8_t* block, uint32_t first, uint32_t end, uint32_t height, size_t rowBytes,
                  int bpp, bool inPlace, bool& cancelled) {
  const size_t stride = inPlace ? rowBytes + 1 : rowBytes;
  const size_t offset = inPlace ? 1 : 0;
  for (uint32_t y = first; y < end; ++y) {
    const uint8_t* filtered = block + static_cast<size_t>(y) * (rowBytes + 1);
    uint8_t* row = block + static_cast<size_t>(y) * stride + offset;
    if (!UnfilterRow(filtered[0], filtered + 1, y > 0 ? row - stride : nullptr, rowBytes, bpp,
                     row))
      return false;
    if (!inPlace && !CodecProgress(static_cast<int>(y), static_cast<int>(height))) {
      cancelled = true;
      return false;
    }
  }
  return true;
}

struct ZStream {
  z_stream z{};
  bool ready = false;
  explicit ZStream(int windowBits) { ready = inflateInit2(&z, windowBits) == Z_OK; }
  ~ZStream() {
    if (ready) inflateEnd(&z);
  }
  ZStream(const ZStream&) = delete;
  ZStream& operator=(const ZStream&) = delete;
};

// Inflates `size` bytes into exactly `want` bytes, stopping there. With `wrapped`
// the data is a zlib stream, else raw deflate data.
struct Inflated {
  bool full = false;      // `want` bytes came out
  bool atBoundary = false;  // and the input ended on a byte-aligned block boundary
};
Inflated InflateExactly(const uint8_t* data, size_t size, uint8_t* out, size_t want, bool wrapped) {
  ZStream stream(wrapped ? 15 : -15);
  Inflated result;
  if (!stream.ready) return result;
  z_stream& z = stream.z;
  z.next_in = const_cast<uint8_t*>(data);
  z.next_out = out;
  int ret = Z_OK;
  // zlib counts in 32 bits: large pieces are handed over in turns.
  constexpr size_t kTurn = size_t{1} << 30;
  size_t inLeft = size;
  size_t outLeft = want;
  while (ret == Z_OK && outLeft > 0) {
    const uInt in = static_cast<uInt>(std::min(inLeft, kTurn));
    const uInt room = static_cast<uInt>(std::min(outLeft, kTurn));
    z.avail_in = in;
    z.avail_out = room;
    ret = inflate(&z, Z_NO_FLUSH);
    inLeft -= in - z.avail_in;
    outLeft -= room - z.avail_out;
    if (ret == Z_BUF_ERROR && inLeft > 0 && outLeft > 0) ret = Z_OK;  // another turn
    if (ret == Z_OK && z.avail_in == in && z.avail_out == room) break;  // no progress
  }
  result.full = outLeft == 0;
  // After the rows: every input byte taken, waiting for a block header (128) at a
  // byte boundary (no bits held), not past the final block (64).
  result.atBoundary = result.full && inLeft == 0 && (ret == Z_OK || ret == Z_BUF_ERROR) &&
                      (z.data_type & (128 | 64 | 7)) == 128;
  return result;
}

PngRowsResult ReadPlainStream(const uint8_t* stream, size_t size, uint32_t height, size_t rowBytes,
                              int bpp, uint8_t* out) {
  const size_t want = static_cast<size_t>(height) * (rowBytes + 1);
  bool whole = false;
  if (libdeflate_decompressor* d = libdeflate_alloc_decompressor()) {
    size_t produced = 0;
    whole = libdeflate_zlib_decompress(d, stream, size, out, want, &produced) ==
                LIBDEFLATE_SUCCESS &&
            produced == want;
    libdeflate_free_decompressor(d);
  }
  if (!whole && !InflateExactly(stream, size, out, want, true).full) return PngRowsResult::kDamaged;
  bool cancelled = false;
  if (!UnfilterRows(out, 0, height, height, rowBytes, bpp, false, cancelled))
    return cancelled ? PngRowsResult::kCancelled : PngRowsResult::kDamaged;
  return PngRowsResult::kDone;
}

// Each strip is inflated into its filtered place and unfiltered there, on its own when
// its first row's filter does not read the row above (none or sub: what this program
// writes), else once the strip above is done. The rows are packed in order afterwards.
// Every strip says it is done whatever befell it, so none waits for ever.
struct StripsDone {
  explicit StripsDone(size_t strips) : done(strips, false) {}
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<bool> done;
  bool failed = false;
};

PngRowsResult ReadStrips(const uint8_t* stream, size_t size, uint32_t height, size_t rowBytes,
                         int bpp, const PngStripLayout& layout, uint8_t* out) {
  const size_t strips = layout.starts.size();
  StripsDone state(strips);
  ForEachBand(strips, [&](size_t k) {
    const uint32_t first = static_cast<uint32_t>(k) * layout.rowsPerStrip;
    const uint32_t end = std::min<uint64_t>(height, uint64_t{first} + layout.rowsPerStrip);
    const size_t from = layout.starts[k];
    const size_t to = k + 1 < strips ? layout.starts[k + 1] : size;
    uint8_t* place = out + static_cast<size_t>(first) * (rowBytes + 1);
    bool ok = false;
    try {
      const Inflated inflated = InflateExactly(stream + from, to - from, place,
                                               static_cast<size_t>(end - first) * (rowBytes + 1),
                                               false);
      // The last strip, like the plain stream, ends once its rows are there.
      ok = k + 1 < strips ? inflated.atBoundary : inflated.full;
      if (ok && k > 0 && place[0] > 1) {
        std::unique_lock lock(state.mutex);
        state.changed.wait(lock, [&] { return state.done[k - 1] || state.failed; });
        ok = !state.failed;
      }
      bool cancelled = false;
      if (ok) ok = UnfilterRows(out, first, end, height, rowBytes, bpp, true, cancelled);
    } catch (...) {
      ok = false;
    }
    std::lock_guard lock(state.mutex);
    state.done[k] = true;
    state.failed |= !ok;
    state.changed.notify_all();
  });
  if (state.failed) return PngRowsResult::kDamaged;
  for (uint32_t y = 0; y < height; ++y) {
    std::memmove(out + static_cast<size_t>(y) * rowBytes,
                 out + static_cast<size_t>(y) * (rowBytes + 1) + 1, rowBytes);
    if (!CodecProgress(static_cast<int>(y), static_cast<int>(height)))
      return PngRowsResult::kCancelled;
  }
  return PngRowsResult::kDone;
}

// A zlib header this reader's raw strips may follow: deflate, a window of at most
// 32 KiB, a valid check, no preset dictionary.
bool PlainZlibHeader(const uint8_t* stream, size_t size) {
  return size >= 2 && (stream[0] & 0x0F) == 8 && (stream[0] >> 4) <= 7 &&
         ((stream[0] << 8) | stream[1]) % 31 == 0 && (stream[1] & 0x20) == 0;
}

}  // namespace

std::vector<uint8_t> PngStripChunkBody(const PngStripLayout& layout) {
  std::vector<uint8_t> body;
  body.reserve(4 + 4 * layout.starts.size());
  AppendBe32(body, layout.rowsPerStrip);
  for (uint32_t start : layout.starts) AppendBe32(body, start);
  return body;
}

std::optional<PngStripLayout> ParsePngStripChunk(const uint8_t* body, size_t size, uint32_t height,
                                                 size_t streamBytes) {
  if (size < 8 || size % 4 != 0 || height == 0) return std::nullopt;
  PngStripLayout layout;
  layout.rowsPerStrip = ReadBe32(body);
  if (layout.rowsPerStrip == 0) return std::nullopt;
  const uint64_t strips = (uint64_t{height} + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
  if (strips != (size - 4) / 4) return std::nullopt;
  layout.starts.reserve(static_cast<size_t>(strips));
  for (size_t i = 4; i < size; i += 4) {
    const uint32_t start = ReadBe32(body + i);
    const uint32_t floor = layout.starts.empty() ? 2 : layout.starts.back() + 1;
    if (start < floor || start >= streamBytes || (layout.starts.empty() && start != 2))
      return std::nullopt;
    layout.starts.push_back(start);
  }
  return layout;
}

PngRowsResult ReadPngRows(const uint8_t* stream, size_t size, uint32_t height, size_t rowBytes,
                          int bpp, const PngStripLayout* layout, uint8_t* out) {
  if (layout && layout->starts.size() > 1 && PlainZlibHeader(stream, size)) {
    const PngRowsResult strips = ReadStrips(stream, size, height, rowBytes, bpp, *layout, out);
    if (strips != PngRowsResult::kDamaged) return strips;
  }
  return ReadPlainStream(stream, size, height, rowBytes, bpp, out);
}

namespace reference {

bool UnfilterPngRow(uint8_t type, const uint8_t* in, const uint8_t* previous, size_t rowBytes,
                    int bpp, uint8_t* out) {
  if (type > 4) return false;
  const size_t b = static_cast<size_t>(bpp);
  for (size_t i = 0; i < rowBytes; ++i) {
    const int left = i >= b ? out[i - b] : 0;
    const int up = previous ? previous[i] : 0;
    const int corner = previous && i >= b ? previous[i - b] : 0;
    int predicted = 0;
    if (type == 1) predicted = left;
    if (type == 2) predicted = up;
    if (type == 3) predicted = (left + up) >> 1;
    if (type == 4) predicted = PaethPredictor(left, up, corner);
    out[i] = static_cast<uint8_t>(in[i] + predicted);
  }
  return true;
}

}  // namespace reference

}  // namespace quillon
