// SPDX-License-Identifier: MIT
// The fast sharpen sums each column of three values once per row (edges replicated), so
// the neighbour sum of a channel is three column sums minus the centre; n - 8c is the same
// exact integer as in the plain loop and the double-precision step is unchanged.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/sharpen.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

constexpr int kChunkBytes = 3 * 512;  // a block of a row, so the sums live on the stack

__attribute__((target_clones("avx2", "default"))) void ColumnSums(const uint8_t* __restrict above,
                                                                  const uint8_t* __restrict here,
                                                                  const uint8_t* __restrict below,
                                                                  int32_t* __restrict columns,
                                                                  int count) {
  for (int i = 0; i < count; ++i) columns[i] = above[i] + here[i] + below[i];
}

__attribute__((target_clones("avx2", "default"))) void SharpenRow(const uint8_t* __restrict here,
                                                                  const int32_t* __restrict columns,
                                                                  double k, uint8_t* __restrict out,
                                                                  int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const int centre = here[i];
    const int laplacian = columns[i] + columns[i + 3] + columns[i + 6] - 9 * centre;
    double v = centre - k * laplacian;
    v = v < 0 ? 0 : v;
    v = v >= 255 ? 255 : v;
    out[i] = static_cast<uint8_t>(static_cast<int>(v));
  }
}

#ifdef QUILLON_X86
QUILLON_AVX2_INLINE __m128i SharpenFour(__m128i centre, __m128i laplacian, __m256d k) {
  __m256d v =
      _mm256_sub_pd(_mm256_cvtepi32_pd(centre), _mm256_mul_pd(k, _mm256_cvtepi32_pd(laplacian)));
  v = _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255));
  return _mm256_cvttpd_epi32(v);
}

// Eight bytes per step with the same double-precision steps; returns how many it did.
__attribute__((target("avx2"))) int SharpenRowAvx2(const uint8_t* here, const int32_t* columns,
                                                   double k, uint8_t* out, int bytes) {
  const __m256d factor = _mm256_set1_pd(k);
  const __m256i nine = _mm256_set1_epi32(9);
  int i = 0;
  for (; i + 8 <= bytes; i += 8) {
    int64_t eight = 0;
    std::memcpy(&eight, here + i, 8);
    const __m256i centre = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight));
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
    const __m256i middle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i + 3));
    const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i + 6));
    const __m256i laplacian = _mm256_sub_epi32(
        _mm256_add_epi32(_mm256_add_epi32(left, middle), right), _mm256_mullo_epi32(centre, nine));
    const __m128i low =
        SharpenFour(_mm256_castsi256_si128(centre), _mm256_castsi256_si128(laplacian), factor);
    const __m128i high = SharpenFour(_mm256_extracti128_si256(centre, 1),
                                     _mm256_extracti128_si256(laplacian, 1), factor);
    const __m128i words = _mm_packus_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
  }
  return i;
}
#endif

}  // namespace

bool SharpenRgb(const uint8_t* source, uint8_t* destination, int width, int height, int amount) {
  CodecCall call;
  if (source == nullptr || destination == nullptr || source == destination)
    return call.Fail(kCodecBadParam);
  if (width <= 0 || height <= 0) return true;
  if (!effects_detail::HasPixels(source, width, height)) return call.Fail(kCodecBadParam);
  const double k = std::clamp(amount, 0, 100) * 0.005;
  const size_t stride = static_cast<size_t>(width) * 3;
  const int bytes = static_cast<int>(stride);
  std::atomic<bool> cancelled{false};
  ForEachRowBand(height, stride, [&](int firstRow, int endRow) {
    int32_t columns[kChunkBytes + 6];  // column sums of bytes start - 3 .. start + count + 2
    for (int y = firstRow; y < endRow && !cancelled; ++y) {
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
        int done = 0;
#ifdef QUILLON_X86
        if (CpuHasAvx2())
          done = SharpenRowAvx2(here + start, columns, k, destination + y * stride + start, count);
#endif
        SharpenRow(here + start + done, columns + done, k, destination + y * stride + start + done,
                   count - done);
      }
      // With a progress callback the bands run in order on this thread.
      if (!CodecProgress(y, height)) cancelled = true;
    }
  });
  return !cancelled;
}

}  // namespace quillon
