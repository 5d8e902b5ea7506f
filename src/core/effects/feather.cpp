// SPDX-License-Identifier: MIT
// The fast feather computes the column and row terms of the ellipse distance once (the
// same double divisions the plain loop makes per pixel, added in the same order), the mask
// four positions at a time on AVX2, and the blend per byte along the row.
#include <cstring>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/feather.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

void MaskRow(const double* columnTerm, double rowTerm, uint8_t* alpha, int width) {
  for (int x = 0; x < width; ++x) {
    double d = columnTerm[x] + rowTerm;
    d = d > 1 ? 1 : d;
    alpha[x] = static_cast<uint8_t>(255 - static_cast<int>((1 - d) * 255));
  }
}

#ifdef QUILLON_X86
// Four positions per step with the same double steps; returns how many it did.
__attribute__((target("avx2"))) int MaskRowAvx2(const double* columnTerm, double rowTerm,
                                                uint8_t* alpha, int width) {
  const __m256d row = _mm256_set1_pd(rowTerm);
  const __m256d one = _mm256_set1_pd(1);
  const __m256d full = _mm256_set1_pd(255);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m256d d = _mm256_min_pd(_mm256_add_pd(_mm256_loadu_pd(columnTerm + x), row), one);
    const __m128i v = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(one, d), full));
    const __m128i a = _mm_sub_epi32(_mm_set1_epi32(255), v);
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(a, a), a);
    const int32_t word = _mm_cvtsi128_si32(bytes);
    std::memcpy(alpha + x, &word, 4);
  }
  return x;
}
#endif

// The blend per byte: alpha and the background repeated per channel along the row.
__attribute__((target_clones("avx2", "default"))) void BlendRow(
    uint8_t* __restrict p, const uint8_t* __restrict alpha3, const uint8_t* __restrict background3,
    int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const uint16_t a = alpha3[i];
    p[i] = static_cast<uint8_t>((a * background3[i] + p[i] * (255 - a)) >> 8);
  }
}

}  // namespace

void Feather(uint8_t* picture, int width, int height, uint32_t backColor) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const int background[3] = {effects_detail::ColourChannel(backColor, 0),
                             effects_detail::ColourChannel(backColor, 1),
                             effects_detail::ColourChannel(backColor, 2)};
  const int cx = width / 2;
  const int cy = height / 2;
  std::vector<uint8_t> background3(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 3; ++c) background3[3 * x + c] = static_cast<uint8_t>(background[c]);
  // A picture 1 pixel wide or high has no inside: its mask stays 255 everywhere.
  const bool hasInside = cx != 0 && cy != 0;
  std::vector<double> columnTerm(static_cast<size_t>(width));
  for (int x = 0; x < width && hasInside; ++x)
    columnTerm[x] = effects_detail::SquaredRatio(x - cx, cx);
  ForEachRowBand(height, static_cast<size_t>(width) * 3, [&](int first, int end) {
    std::vector<uint8_t> alpha(static_cast<size_t>(width), 255);
    std::vector<uint8_t> alpha3(static_cast<size_t>(width) * 3);
    for (int y = first; y < end; ++y) {
      if (hasInside) {
        const double rowTerm = effects_detail::SquaredRatio(y - cy, cy);
        int done = 0;
#ifdef QUILLON_X86
        if (CpuHasAvx2())
          done = MaskRowAvx2(columnTerm.data(), rowTerm, alpha.data(), width);
#endif
        MaskRow(columnTerm.data() + done, rowTerm, alpha.data() + done, width - done);
      }
      if (y == first || hasInside)
        for (int x = 0; x < width; ++x) std::memset(alpha3.data() + 3 * x, alpha[x], 3);
      BlendRow(picture + static_cast<size_t>(y) * width * 3, alpha3.data(), background3.data(),
               3 * width);
    }
  });
}

}  // namespace quillon
