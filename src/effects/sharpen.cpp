// SPDX-License-Identifier: MIT
// The fast sharpen sums each column of three values once per row (edges replicated), so
// the neighbour sum of a channel is three column sums minus the centre; n - 8c is the same
// exact integer as in the plain loop and the double-precision step is unchanged.
#include <algorithm>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "effects/effect_args.h"
#include "effects/sharpen.h"

namespace quillon {
namespace {

constexpr int kChunkBytes = 3 * 512;  // a block of a row, so the sums live on the stack

__attribute__((target_clones("avx2", "default"))) void ColumnSums(
    const uint8_t* __restrict above, const uint8_t* __restrict here,
    const uint8_t* __restrict below, int32_t* __restrict columns, int count) {
  for (int i = 0; i < count; ++i) columns[i] = above[i] + here[i] + below[i];
}

__attribute__((target_clones("avx2", "default"))) void SharpenRow(
    const uint8_t* __restrict here, const int32_t* __restrict columns, double k,
    uint8_t* __restrict out, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const int centre = here[i];
    const int laplacian = columns[i] + columns[i + 3] + columns[i + 6] - 9 * centre;
    double v = centre - k * laplacian;
    v = v < 0 ? 0 : v;
    v = v >= 255 ? 255 : v;
    out[i] = static_cast<uint8_t>(static_cast<int>(v));
  }
}

}  // namespace

bool SharpenRgb(const uint8_t* source, uint8_t* destination, int width, int height, int amount) {
  CodecCall call;
  if (source == nullptr || destination == nullptr || source == destination)
    return call.Fail(kCodecBadParam);
  if (width <= 0 || height <= 0) return true;
  if (!effects_detail::HasPixels(source, width, height)) return call.Fail(kCodecBadParam);
  if (amount > 99) amount = 100;
  if (amount < 1) amount = 0;
  const double k = amount * 0.005;
  const size_t stride = static_cast<size_t>(width) * 3;
  const int bytes = static_cast<int>(stride);
  int32_t columns[kChunkBytes + 6];  // column sums of bytes start - 3 .. start + count + 2
  for (int y = 0; y < height; ++y) {
    const uint8_t* here = source + y * stride;
    const uint8_t* above = y > 0 ? here - stride : here;
    const uint8_t* below = y + 1 < height ? here + stride : here;
    for (int start = 0; start < bytes; start += kChunkBytes) {
      const int count = std::min(kChunkBytes, bytes - start);
      const int low = start - 3;
      const int high = start + count + 3;
      const int first = std::max(low, 0);
      const int last = std::min(high, bytes);
      ColumnSums(above + first, here + first, below + first, columns + (first - low),
                 last - first);
      // Left of column 0 and right of the last column the edge pixel stands in.
      for (int i = low; i < 0; ++i) columns[i - low] = columns[i + 3 - low];
      for (int i = bytes; i < high; ++i) columns[i - low] = columns[i - 3 - low];
      SharpenRow(here + start, columns, k, destination + y * stride + start, count);
    }
    if (!CodecProgress(y, height)) return false;
  }
  return true;
}

}  // namespace quillon
