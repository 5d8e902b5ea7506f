// SPDX-License-Identifier: MIT
#include "codecs/colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/colour_octree.h"
#include "codecs/pixel_buffer.h"

namespace quillon {

namespace {

// Turns packed R, G, B pixels into palette indices: Quantize checks the arguments, counts the
// pixels in an octree, prunes it to a palette, runs one of two mappers and writes the palette
// last. Both mappers walk the rows in alternating directions, add half the sum of the errors from
// the row above and the previous pixel, and look up the 5-bit cell of the result in a cache that
// NearestEntry fills on demand. The public functions differ only in the mapper they pass, so a
// change to the arithmetic of one mapper has to be made in the other as well.
constexpr int kErrorLimit = 20;
constexpr int kCells = 32 * 32 * 32;

// The index of the palette entry nearest the centre of a 5-bit cell; strictly
// closer entries win, so ties go to the lower index (an empty palette gives 0).
int16_t NearestEntry(const OctreePalette& palette, int cell) {
  const int r = 8 * (cell >> 10) + 4;
  const int g = 8 * ((cell >> 5) & 31) + 4;
  const int b = 8 * (cell & 31) + 4;
  // Starts above any reachable distance: a centre lies in 4..252, so with entries in 0..255 the
  // worst case is 3 * 252 * 252 = 190512, and entry 0 always replaces it.
  int best = 200000;
  int16_t index = 0;
  for (int i = 0; i < palette.size; ++i) {
    const int dr = palette.red[i] - r;
    const int dg = palette.green[i] - g;
    const int db = palette.blue[i] - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      index = static_cast<int16_t>(i);
    }
  }
  return index;
}

// Keeps the top five bits of each channel: 200, 100, 50 gives 25 * 1024 + 12 * 32 + 6 = 25990.
// Channels must already be within 0..255, because the result indexes the cache unchecked.
int CellOf(int r, int g, int b) { return (r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3); }

// The plain form of the mapping: one pixel at a time, as the diffusion is defined.
void MapPixelsReference(const uint8_t* rgb, uint8_t* idx, int w, int h,
                        const OctreePalette& palette) {
  std::vector<int16_t> cache(kCells, -1);
  const size_t rowEntries = (static_cast<size_t>(w) + 2) * 3;
  std::vector<int16_t> above(rowEntries, 0);
  std::vector<int16_t> current(rowEntries, 0);
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    int previous[3] = {0, 0, 0};
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const size_t at = static_cast<size_t>(y) * w + x;
      const uint8_t* p = rgb + at * 3;
      const size_t e = (static_cast<size_t>(x) + 1) * 3;
      int v[3];
      // The shift rounds down: errors of 5 above and -20 before give -15 >> 1 = -8, where a
      // division by 2 would give -7 and different indices.
      for (int c = 0; c < 3; ++c)
        v[c] = std::clamp(p[c] + ((above[e + c] + previous[c]) >> 1), 0, 255);
      const int cell = CellOf(v[0], v[1], v[2]);
      if (cache[cell] < 0) cache[cell] = NearestEntry(palette, cell);
      const int index = cache[cell];
      idx[at] = static_cast<uint8_t>(index);
      const int chosen[3] = {palette.red[index], palette.green[index], palette.blue[index]};
      for (int c = 0; c < 3; ++c) {
        // The error is measured from the adjusted value, not from the cell centre used for the
        // look-up. A value of 100 mapped to 130 passes on -20 instead of -30.
        const int err = std::clamp(v[c] - chosen[c], -kErrorLimit, kErrorLimit);
        current[e + c] = static_cast<int16_t>(err);
        previous[c] = err;
      }
    }
    // No clearing is needed: the next row overwrites every pixel's entry in current before that
    // row is read as above.
    std::swap(above, current);
  }
}

// Look-up tables of the fast mapping.
struct MappingTables {
  // Half the sum of two errors in -20..20 is again in -20..20, so pixel plus error spans only
  // -20..275 and stays inside the table.
  std::array<uint8_t, 768> clamp;      // -256..511 to 0..255
  std::array<int8_t, 512> errorClamp;  // -256..255 to -20..20
  MappingTables() {
    for (int i = 0; i < 768; ++i) clamp[i] = static_cast<uint8_t>(std::clamp(i - 256, 0, 255));
    for (int i = 0; i < 512; ++i)
      errorClamp[i] = static_cast<int8_t>(std::clamp(i - 256, -kErrorLimit, kErrorLimit));
  }
};

// One row in the direction kStep (+1 left to right, -1 right to left). The
// error rows hold one entry per pixel with a free entry on either side.
template <int kStep>
void MapRowFast(const uint8_t* src, uint8_t* dst, int w, const int16_t* above, int16_t* current,
                int16_t* cache, const OctreePalette& palette, const int (&entries)[256][3],
                const MappingTables& tables) {
  int start = kStep > 0 ? 0 : w - 1;
  src += static_cast<ptrdiff_t>(start) * 3;
  dst += start;
  above += (static_cast<ptrdiff_t>(start) + 1) * 3;
  current += (static_cast<ptrdiff_t>(start) + 1) * 3;
  // Points at the entry for zero, so negative values can index directly: clamp[-20] reads element
  // 236 of the array.
  const uint8_t* clamp = tables.clamp.data() + 256;
  const int8_t* errorClamp = tables.errorClamp.data() + 256;
  int er = 0, eg = 0, eb = 0;
  for (int i = 0; i < w; ++i) {
    const int r = clamp[src[0] + ((above[0] + er) >> 1)];
    const int g = clamp[src[1] + ((above[1] + eg) >> 1)];
    const int b = clamp[src[2] + ((above[2] + eb) >> 1)];
    const int cell = CellOf(r, g, b);
    int index = cache[cell];
    // An entry depends only on the cell and the palette, so one cache serves all rows of the
    // picture.
    if (index < 0) index = cache[cell] = NearestEntry(palette, cell);
    *dst = static_cast<uint8_t>(index);
    const int* chosen = entries[index];
    er = errorClamp[r - chosen[0]];
    eg = errorClamp[g - chosen[1]];
    eb = errorClamp[b - chosen[2]];
    current[0] = static_cast<int16_t>(er);
    current[1] = static_cast<int16_t>(eg);
    current[2] = static_cast<int16_t>(eb);
    src += 3 * kStep;
    dst += kStep;
    above += 3 * kStep;
    current += 3 * kStep;
  }
}

void MapPixelsFast(const uint8_t* rgb, uint8_t* idx, int w, int h, const OctreePalette& palette) {
  std::vector<int16_t> cache(kCells, -1);
  const size_t rowEntries = (static_cast<size_t>(w) + 2) * 3;
  std::vector<int16_t> rows(rowEntries * 2, 0);
  int16_t* above = rows.data();
  int16_t* current = rows.data() + rowEntries;
  const MappingTables tables;
  int entries[256][3];
  // Copies all 256 entries whatever the palette's size, widened to int for the subtractions in the
  // row loop.
  for (int i = 0; i < 256; ++i) {
    entries[i][0] = palette.red[i];
    entries[i][1] = palette.green[i];
    entries[i][2] = palette.blue[i];
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = rgb + static_cast<size_t>(y) * w * 3;
    uint8_t* dst = idx + static_cast<size_t>(y) * w;
    if (y % 2 == 0)
      MapRowFast<1>(src, dst, w, above, current, cache.data(), palette, entries, tables);
    else
      MapRowFast<-1>(src, dst, w, above, current, cache.data(), palette, entries, tables);
    std::swap(above, current);
  }
}

using Mapper = void (*)(const uint8_t*, uint8_t*, int, int, const OctreePalette&);

bool Quantize(const uint8_t* rgb, uint8_t* idx, int w, int h, int colours, uint8_t* palette,
              Mapper map) {
  CodecCall call;
  if (!rgb || !idx || !palette || w <= 0 || h <= 0) return call.Fail(kCodecBadParam);
  const size_t pixels = ImageBytes(w, h, 1);
  if (pixels == 0) return call.Fail(kCodecNoMemory);
  colours = std::clamp(colours, 1, 256);
  // A cancelled run is reported as a failed one (error 1), as callers expect.
  try {
    if (!CodecProgress(0, 5)) return call.Fail(kCodecNoMemory);
    auto tree = std::make_unique<ColourOctree>();
    if (!CodecProgress(1, 5)) return call.Fail(kCodecNoMemory);
    tree->Count(rgb, pixels);
    if (!CodecProgress(2, 5)) return call.Fail(kCodecNoMemory);
    tree->Reduce(colours);
    const OctreePalette found = tree->Palette();
    // Releases the tree before the mapper allocates its cache and error rows; found is a separate
    // object and is still needed below.
    tree.reset();
    if (!CodecProgress(3, 5)) return call.Fail(kCodecNoMemory);
    map(rgb, idx, w, h, found);
    // Stopping here leaves idx filled but palette unwritten, so the outputs belong together only
    // when true is returned.
    if (!CodecProgress(4, 5)) return call.Fail(kCodecNoMemory);
    // Runs to the clamped request, not to the number of colours found, so palette needs room for
    // colours * 4 bytes.
    for (int i = 0; i < colours; ++i) {
      palette[i * 4] = found.blue[i];
      palette[i * 4 + 1] = found.green[i];
      palette[i * 4 + 2] = found.red[i];
    }
  } catch (const std::bad_alloc&) {
    return call.Fail(kCodecNoMemory);
  }
  return true;
}

}  // namespace

bool QuantizeRgb(const uint8_t* rgb, uint8_t* idx, int w, int h, int colours, uint8_t* palette) {
  return Quantize(rgb, idx, w, h, colours, palette, MapPixelsFast);
}

bool QuantizeRgbReference(const uint8_t* rgb, uint8_t* idx, int w, int h, int colours,
                          uint8_t* palette) {
  return Quantize(rgb, idx, w, h, colours, palette, MapPixelsReference);
}

}  // namespace quillon
