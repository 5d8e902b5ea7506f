// SPDX-License-Identifier: MIT
// The tone curves: 256 evaluations of the curve function per run, then a lookup per byte.
// The fast apply looks 32 bytes up at once with byte shuffles on AVX2 (the same bytes as
// one lookup each) and falls back to a byte table elsewhere.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/tone_curve.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

// A curve value r (nominally 0..1) as a table entry, rounded to nearest.
int32_t EntryFrom(double r) {
  const double x = r * 255 + 0.5;
  if (x < 0) return 0;
  if (x >= 255) return 255;
  return static_cast<int32_t>(x);
}

constexpr int kAutoLevelsDivisor = 20;
constexpr int kFlatLow = 124;
constexpr int kFlatHigh = 132;

#ifdef QUILLON_X86
// 32 bytes per step: the low nibble indexes each 16-entry row of the table (byte shuffle)
// and the high nibble picks the row. Returns how many bytes it did.
__attribute__((target("avx2"))) size_t ApplyAvx2(const uint8_t* table, uint8_t* picture,
                                                 size_t bytes) {
  __m256i rows[16];
  for (int h = 0; h < 16; ++h)
    rows[h] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * h)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + i));
    const __m256i low = _mm256_and_si256(v, nibble);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    __m256i result = _mm256_shuffle_epi8(rows[0], low);
    for (int h = 1; h < 16; ++h)
      result = _mm256_blendv_epi8(result, _mm256_shuffle_epi8(rows[h], low),
                                  _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(h))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(picture + i), result);
  }
  return i;
}
#endif

}  // namespace

ToneCurve::ToneCurve() : m_tables(std::make_unique<int32_t[]>(4 * 256)) {
  for (int i = 0; i < 256; ++i) m_tables[i] = i;
}

void ToneCurve::BrightnessContrast(int brightness, int contrast) {
  const float b = static_cast<float>(brightness / 255.0);
  const float c = static_cast<float>(contrast / 127.0);
  double p = 0;
  if (c < 0)
    p = 1 + static_cast<double>(c);
  else
    p = c > 0.9 ? 10 : 1 / (1 - static_cast<double>(c));
  for (int i = 0; i < 256; ++i) {
    const float v = static_cast<float>(i / 255.0);
    const double value =
        b < 0 ? v * (1 + static_cast<double>(b)) : v + (1 - static_cast<double>(v)) * b;
    const float singleValue = static_cast<float>(value);
    float n = static_cast<float>(value > 0.5 ? 1 - value : value);
    if (n < 0) n = 0;
    double r = 0.5 * std::pow(2 * static_cast<double>(n), p);
    if (singleValue > 0.5) r = 1 - r;
    m_tables[i] = EntryFrom(r);
  }
}

void ToneCurve::Levels(int lowIn, int highIn, int lowOut, int highOut, double gamma) {
  for (int i = 0; i < 256; ++i) {
    double f = (i / 255.0) * 255 - lowIn;
    if (lowIn != highIn) f = f / (highIn - lowIn);
    if (gamma != 0) f = f >= 0 ? std::pow(f, 1 / gamma) : -std::pow(-f, 1 / gamma);
    const double out =
        highOut >= lowOut ? f * (highOut - lowOut) + lowOut : lowOut - f * (lowOut - highOut);
    m_tables[i] = EntryFrom(out / 255);
  }
}

void ToneCurve::Apply(uint8_t* picture, int width, int height) const {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  uint8_t single[256];
  for (int i = 0; i < 256; ++i) single[i] = static_cast<uint8_t>(m_tables[i]);
  const size_t stride = static_cast<size_t>(width) * 3;
  ForEachRowBand(height, stride, [&](int first, int end) {
    uint8_t* bytes = picture + static_cast<size_t>(first) * stride;
    const size_t count = static_cast<size_t>(end - first) * stride;
    size_t done = 0;
#ifdef QUILLON_X86
    if (CpuHasAvx2()) done = ApplyAvx2(single, bytes, count);
#endif
    for (; done < count; ++done) bytes[done] = single[bytes[done]];
  });
}

void ToneCurve::AutoLevels(uint8_t* picture, int width, int height, double gamma) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  AutoLevelsCurve(picture, width, height, gamma);
  Apply(picture, width, height);
}

void ToneCurve::AutoLevelsCurve(const uint8_t* picture, int width, int height, double gamma) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  int32_t* red = m_tables.get();  // then green, blue and the largest channel, 256 each
  int32_t* largest = red + 768;
  // Counts per band, added up afterwards: integer sums, the same in any order.
  const size_t stride = static_cast<size_t>(width) * 3;
  const int perBand = RowsPerBand(stride);
  std::vector<int32_t> counts(static_cast<size_t>((height + perBand - 1) / perBand) * 1024, 0);
  ForEachRowBand(height, stride, [&](int first, int end) {
    int32_t* band = counts.data() + static_cast<size_t>(first / perBand) * 1024;
    const size_t pixels = static_cast<size_t>(end - first) * width;
    const uint8_t* rows = picture + static_cast<size_t>(first) * stride;
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t* p = rows + i * 3;
      ++band[p[0]];
      ++band[256 + p[1]];
      ++band[512 + p[2]];
      ++band[768 + std::max({p[0], p[1], p[2]})];
    }
  });
  std::fill(red, red + 1024, 0);
  for (size_t i = 0; i < counts.size(); ++i) red[i % 1024] += counts[i];
  const int32_t threshold = *std::max_element(largest, largest + 256) / kAutoLevelsDivisor;
  int low = 0;
  while (low < 256 && largest[low] <= threshold) ++low;
  if (low == 256) low = 0;
  int high = 255;
  while (high >= 0 && largest[high] <= threshold) --high;
  if (high < 0) high = 255;
  if (low == high) {
    low = kFlatLow;
    high = kFlatHigh;
  }
  Levels(low, high, 0, 255, gamma);
}

}  // namespace quillon
