// SPDX-License-Identifier: MIT
// The fast filter computes the four predicting filters of a row at once (on AVX2 sixteen
// bytes per step in 16-bit lanes, Paeth without branches: p - a, p - b and p - c are
// b - c, a - c and a + b - 2c), sums each candidate's magnitudes on the way and keeps the
// smallest as the plain loop does.
#include "codecs/png_filter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cpu_features.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

// Picks a PNG filter type for one scanline and writes the type byte followed by the filtered
// bytes, so an output row is one byte longer than its input. The choice goes to the candidate with
// the smallest sum of magnitudes, and a tie keeps the lower type number. PngRowFilter::Filter
// weighs all five types against the unfiltered row above, reusing scratch memory between calls.
// FilterPngRowAlone needs no row above and weighs only None and Sub, while reference::FilterPngRow
// makes the five-way choice one filter at a time.
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// The magnitude of a filtered byte read as signed.
inline unsigned Magnitude(uint8_t v) { return v < 128 ? v : 256u - v; }

// Filters 1..4 of bytes from..to-1 into out[0..3], their magnitudes added to sums[0..3].
void PredictBytes(const uint8_t* row, const uint8_t* up, size_t from, size_t to, int bpp,
                  uint8_t* const* out, uint64_t* sums) {
  // Reads only row and up, never out, so a row can be split into ranges handled in separate calls.
  // Bytes left of the first pixel count as 0.
  for (size_t i = from; i < to; ++i) {
    const bool left = i >= static_cast<size_t>(bpp);
    const int a = left ? row[i - bpp] : 0;
    const int b = up[i];
    const int c = left ? up[i - bpp] : 0;
    const int r = row[i];
    // Differences wrap modulo 256: r = 3 and a = 5 store 254, which Magnitude counts as 2. The
    // average is taken in int, so a + b may reach 510 without losing its top bit.
    const uint8_t filtered[4] = {static_cast<uint8_t>(r - a), static_cast<uint8_t>(r - b),
                                 static_cast<uint8_t>(r - ((a + b) >> 1)),
                                 static_cast<uint8_t>(r - PaethPredictor(a, b, c))};
    for (int f = 0; f < 4; ++f) {
      out[f][i] = filtered[f];
      sums[f] += Magnitude(filtered[f]);
    }
  }
}

#ifdef QUILLON_X86
QUILLON_AVX2_INLINE __m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Without the mask the pack would saturate: -2 (0xFFFE) would become 0 instead of 254. The pack
// works within each 128-bit half, leaving the results in quadwords 0 and 2, which the permute
// brings together.
QUILLON_AVX2_INLINE __m128i Narrow(__m256i words) {
  const __m256i packed =
      _mm256_packus_epi16(_mm256_and_si256(words, _mm256_set1_epi16(0xFF)), _mm256_setzero_si256());
  return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08));
}

// The absolute value of -128 stays 0x80, which the unsigned sum reads as 128, the same as
// Magnitude. The result is two 64-bit partial sums.
QUILLON_AVX2_INLINE __m128i Magnitudes(__m128i bytes) {
  return _mm_sad_epu8(_mm_abs_epi8(bytes), _mm_setzero_si128());
}

// PredictBytes from `from` (at least bpp) in whole steps of 16, the unfiltered row's
// magnitudes added to *plain; returns where it stopped.
__attribute__((target("avx2"))) size_t PredictBytesAvx2(const uint8_t* row, const uint8_t* up,
                                                        size_t from, size_t to, int bpp,
                                                        uint8_t* const* out, uint64_t* sums,
                                                        uint64_t* plain) {
  __m128i total[5] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                      _mm_setzero_si128(), _mm_setzero_si128()};
  size_t i = from;
  // The loads at i - bpp are why from must be at least bpp. Up to 15 bytes stay for the caller.
  for (; i + 16 <= to; i += 16) {
    const __m128i rowBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    total[4] = _mm_add_epi64(total[4], Magnitudes(rowBytes));
    const __m256i r = _mm256_cvtepu8_epi16(rowBytes);
    const __m256i a = Widen(row + i - bpp);
    const __m256i b = Widen(up + i);
    const __m256i c = Widen(up + i - bpp);
    const __m256i pa = _mm256_abs_epi16(_mm256_sub_epi16(b, c));
    const __m256i pb = _mm256_abs_epi16(_mm256_sub_epi16(a, c));
    const __m256i pc =
        _mm256_abs_epi16(_mm256_sub_epi16(_mm256_add_epi16(a, b), _mm256_add_epi16(c, c)));
    // Ties prefer a, then b, then c, hence the strict comparisons. With a = 10, b = 20, c = 12,
    // the distances are 8, 2 and 6: a is rejected, pb > pc is false, and b is chosen.
    const __m256i notA = _mm256_or_si256(_mm256_cmpgt_epi16(pa, pb), _mm256_cmpgt_epi16(pa, pc));
    const __m256i paeth =
        _mm256_blendv_epi8(a, _mm256_blendv_epi8(b, c, _mm256_cmpgt_epi16(pb, pc)), notA);
    const __m128i filtered[4] = {
        Narrow(_mm256_sub_epi16(r, a)), Narrow(_mm256_sub_epi16(r, b)),
        Narrow(_mm256_sub_epi16(r, _mm256_srli_epi16(_mm256_add_epi16(a, b), 1))),
        Narrow(_mm256_sub_epi16(r, paeth))};
    for (int f = 0; f < 4; ++f) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[f] + i), filtered[f]);
      total[f] = _mm_add_epi64(total[f], Magnitudes(filtered[f]));
    }
  }
  // Adds to sums rather than assigning, because the caller has already counted the head there.
  for (int f = 0; f < 5; ++f) {
    const uint64_t sum = static_cast<uint64_t>(_mm_cvtsi128_si64(total[f])) +
                         static_cast<uint64_t>(_mm_extract_epi64(total[f], 1));
    *(f < 4 ? sums + f : plain) += sum;
  }
  return i;
}
#endif

}  // namespace

// Five rows of scratch: four candidates and one of zeros that stands in for a missing previous
// row.
PngRowFilter::PngRowFilter(size_t rowBytes, int bpp)
    : m_rowBytes(rowBytes), m_bpp(bpp), m_scratch(rowBytes * 5, 0) {}

// A null previous means the first row. Otherwise it must hold the unfiltered bytes of the row
// above; out needs rowBytes + 1 bytes and must not overlap row.
void PngRowFilter::Filter(const uint8_t* row, const uint8_t* previous, uint8_t* out) {
  const size_t n = m_rowBytes;
  uint8_t* scratch = m_scratch.data();
  uint8_t* const candidates[4] = {scratch, scratch + n, scratch + 2 * n, scratch + 3 * n};
  const uint8_t* up = previous ? previous : scratch + 4 * n;  // stays zero
  uint64_t sums[4] = {};
  uint64_t least = 0;
  // The first pixel has no left neighbour, so it takes the scalar path; the min covers a row
  // shorter than one pixel.
  const size_t head = std::min(n, static_cast<size_t>(m_bpp));
  PredictBytes(row, up, 0, head, m_bpp, candidates, sums);
  size_t done = head;
#ifdef QUILLON_X86
  if (CpuHasAvx2())
    done = PredictBytesAvx2(row, up, head, n, m_bpp, candidates, sums, &least);
#endif
  PredictBytes(row, up, done, n, m_bpp, candidates, sums);
  // least must be complete before the comparison below. The vector step added only its own span,
  // so these loops add the head and the tail; without AVX2, done equals head and the second loop
  // covers the rest.
  for (size_t i = 0; i < head; ++i) least += Magnitude(row[i]);
  for (size_t i = done; i < n; ++i) least += Magnitude(row[i]);
  const uint8_t* best = row;
  out[0] = kNone;
  for (int f = 0; f < 4; ++f) {
    // Strictly less, so an all-zero row, where every sum is 0, stays unfiltered.
    if (sums[f] < least) {
      least = sums[f];
      best = candidates[f];
      out[0] = static_cast<uint8_t>(kSub + f);
    }
  }
  std::memcpy(out + 1, best, n);
}

// Row 10, 20, 30 with bpp 1 sums to 60 unfiltered and 30 under Sub, so out becomes 1, 10, 10, 10.
void FilterPngRowAlone(const uint8_t* row, size_t rowBytes, int bpp, uint8_t* out) {
  uint64_t none = 0;
  uint64_t sub = 0;
  for (size_t i = 0; i < rowBytes; ++i) {
    const uint8_t left = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
    none += Magnitude(row[i]);
    sub += Magnitude(static_cast<uint8_t>(row[i] - left));
  }
  out[0] = sub < none ? kSub : kNone;
  for (size_t i = 0; i < rowBytes; ++i) {
    // With None chosen, left is 0 and the subtraction below is a plain copy.
    const uint8_t left = i >= static_cast<size_t>(bpp) && out[0] == kSub ? row[i - bpp] : 0;
    out[1 + i] = static_cast<uint8_t>(row[i] - left);
  }
}

namespace reference {

void FilterPngRow(const uint8_t* row, const uint8_t* previous, size_t rowBytes, int bpp,
                  uint8_t* out) {
  std::vector<uint8_t> candidate(rowBytes);
  // Starting from the unfiltered row means None needs no pass of its own.
  std::vector<uint8_t> best(row, row + rowBytes);
  int bestType = kNone;
  uint64_t least = 0;
  for (size_t i = 0; i < rowBytes; ++i) least += Magnitude(row[i]);
  // Ascending order with a strict comparison gives the same tie rule as PngRowFilter::Filter.
  for (int f = kSub; f <= kPaeth; ++f) {
    uint64_t sum = 0;
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
      const int b = previous ? previous[i] : 0;
      const int c = previous && i >= static_cast<size_t>(bpp) ? previous[i - bpp] : 0;
      int prediction = 0;
      if (f == kSub) prediction = a;
      if (f == kUp) prediction = b;
      if (f == kAverage) prediction = (a + b) / 2;
      if (f == kPaeth) prediction = PaethPredictor(a, b, c);
      candidate[i] = static_cast<uint8_t>(row[i] - prediction);
      sum += Magnitude(candidate[i]);
    }
    if (sum < least) {
      least = sum;
      bestType = f;
      // Copied because the next pass overwrites candidate.
      best = candidate;
    }
  }
  out[0] = static_cast<uint8_t>(bestType);
  std::memcpy(out + 1, best.data(), rowBytes);
}

}  // namespace reference
}  // namespace quillon
