// SPDX-License-Identifier: MIT
// The fast blur works in exact integers. Every stored weight is a float, so it is an
// integer W_i times 2^-shift for the smallest weight's exponent. A byte times a weight is
// exact in double, and when 255 x sum(W_i) < 2^53 every partial sum of the double loop is
// exact too: the double result is then the exact sum, whatever the order. The integer form
// computes that same sum, so floor and clamp give the same byte. Kernels outside these
// bounds use the double loop.
//
// On AVX2 the sum runs in 16-bit pixel pairs: taps mirror around the centre, so the two
// bytes of a mirrored pair are added first (at most 510), and W_i is split into 15-bit
// limbs that multiply-add two taps at a time into 32-bit accumulators.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/gaussian_blur.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

constexpr int kLimbBits = 15;
constexpr int kMaxLimbs = 3;
constexpr int kChunk = 4096;  // positions per call of the span kernel

struct FixedKernel {
  int radius = 0;
  int shift = 0;
  int limbs = 0;
  // Per tap pair p (taps p and 2n - p for p < n; the centre alone for p = n).
  std::vector<int64_t> weight;
  std::array<std::vector<int16_t>, kMaxLimbs> limb;  // 15-bit pieces, least significant first
};

bool MakeFixedKernel(const std::vector<float>& weights, FixedKernel& kernel) {
  const int n = static_cast<int>(weights.size() / 2);
  if (2 * n + 1 > 257) return false;  // keeps every 32-bit limb sum in range
  int minExponent = INT_MAX;
  for (int i = 0; i <= 2 * n; ++i) {
    if (weights[i] != weights[2 * n - i] || !(weights[i] >= 0)) return false;
    if (weights[i] == 0) continue;
    int exponent = 0;
    std::frexp(weights[i], &exponent);
    minExponent = std::min(minExponent, exponent - 24);
  }
  if (minExponent == INT_MAX) return false;
  const int shift = -minExponent;
  if (shift < 0 || shift > 62) return false;
  kernel.radius = n;
  kernel.shift = shift;
  kernel.weight.assign(static_cast<size_t>(n) + 1, 0);
  double total = 0;
  int64_t largest = 0;
  for (int p = 0; p <= n; ++p) {
    const double scaled = std::ldexp(static_cast<double>(weights[p]), shift);
    if (scaled >= 0x1p45) return false;
    kernel.weight[p] = static_cast<int64_t>(scaled);
    total += (p == n ? 1 : 2) * scaled;
    largest = std::max(largest, kernel.weight[p]);
  }
  if (!(total * 255 < 0x1p53)) return false;
  int bits = 0;
  while ((largest >> bits) != 0) ++bits;
  kernel.limbs = std::max(1, (bits + kLimbBits - 1) / kLimbBits);
  if (shift < kLimbBits * (kernel.limbs - 1)) return false;
  for (int l = 0; l < kernel.limbs; ++l) {
    kernel.limb[l].resize(static_cast<size_t>(n) + 2, 0);  // one spare pair of weight 0
    for (int p = 0; p <= n; ++p)
      kernel.limb[l][p] =
          static_cast<int16_t>((kernel.weight[p] >> (kLimbBits * l)) & ((1 << kLimbBits) - 1));
  }
  return true;
}

// One position: the exact sum in 64 bits.
uint8_t BlurPosition(const uint8_t* const* tap, const FixedKernel& kernel, int x) {
  const int n = kernel.radius;
  int64_t sum = kernel.weight[n] * tap[n][x];
  for (int p = 0; p < n; ++p) sum += kernel.weight[p] * (tap[p][x] + tap[2 * n - p][x]);
  const int64_t value = sum >> kernel.shift;
  return static_cast<uint8_t>(value > 255 ? 255 : value);
}

#ifdef QUILLON_X86

QUILLON_AVX2_INLINE __m256i Widen(const uint8_t* q) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
}

// Sixteen 16-bit sums of tap pair p at x (the centre alone for p = radius, 0 beyond).
QUILLON_AVX2_INLINE __m256i PairSums(const uint8_t* const* tap, int n, int p, int x) {
  if (p < n) return _mm256_add_epi16(Widen(tap[p] + x), Widen(tap[2 * n - p] + x));
  if (p == n) return Widen(tap[n] + x);
  return _mm256_setzero_si256();
}

// Processes positions in blocks of 16; returns how many it did.
template <int kLimbs>
__attribute__((target("avx2"))) int BlurSpanAvx2(const uint8_t* const* tap,
                                                 const FixedKernel& kernel, uint8_t* out,
                                                 int count) {
  const int n = kernel.radius;
  const __m128i finalShift = _mm_cvtsi32_si128(kernel.shift - kLimbBits * (kLimbs - 1));
  const __m256i maxValue = _mm256_set1_epi32(255);
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    __m256i accLow[kLimbs];
    __m256i accHigh[kLimbs];
    for (int l = 0; l < kLimbs; ++l) accLow[l] = accHigh[l] = _mm256_setzero_si256();
    for (int p = 0; p <= n; p += 2) {
      const __m256i s0 = PairSums(tap, n, p, x);
      const __m256i s1 = PairSums(tap, n, p + 1, x);
      // Lanes hold (s0, s1) 16-bit pairs: positions 0-3 and 8-11 low, 4-7 and 12-15 high.
      const __m256i low = _mm256_unpacklo_epi16(s0, s1);
      const __m256i high = _mm256_unpackhi_epi16(s0, s1);
      for (int l = 0; l < kLimbs; ++l) {
        const uint32_t w =
            static_cast<uint16_t>(kernel.limb[l][p]) |
            (static_cast<uint32_t>(static_cast<uint16_t>(kernel.limb[l][p + 1])) << 16);
        const __m256i weights = _mm256_set1_epi32(static_cast<int>(w));
        accLow[l] = _mm256_add_epi32(accLow[l], _mm256_madd_epi16(low, weights));
        accHigh[l] = _mm256_add_epi32(accHigh[l], _mm256_madd_epi16(high, weights));
      }
    }
    // floor(sum / 2^(15 (limbs - 1))) by carrying limb by limb, then the rest of the shift.
    __m256i carryLow = _mm256_setzero_si256();
    __m256i carryHigh = _mm256_setzero_si256();
    for (int l = 0; l < kLimbs - 1; ++l) {
      carryLow = _mm256_srli_epi32(_mm256_add_epi32(accLow[l], carryLow), kLimbBits);
      carryHigh = _mm256_srli_epi32(_mm256_add_epi32(accHigh[l], carryHigh), kLimbBits);
    }
    __m256i valueLow = _mm256_add_epi32(accLow[kLimbs - 1], carryLow);
    __m256i valueHigh = _mm256_add_epi32(accHigh[kLimbs - 1], carryHigh);
    valueLow = _mm256_min_epi32(_mm256_srl_epi32(valueLow, finalShift), maxValue);
    valueHigh = _mm256_min_epi32(_mm256_srl_epi32(valueHigh, finalShift), maxValue);
    // Packing within each 128-bit half puts positions 0-7 and 8-15 back in order.
    const __m256i words = _mm256_packus_epi32(valueLow, valueHigh);
    const __m128i bytes =
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
  }
  return x;
}

#endif

// out[x] = min(255, floor(sum_i W_i tap[i][x] / 2^shift)) for x < count.
void BlurSpan(const uint8_t* const* tap, const FixedKernel& kernel, uint8_t* out, int count) {
  int x = 0;
#ifdef QUILLON_X86
  if (CpuHasAvx2()) {
    switch (kernel.limbs) {
      case 1:
        x = BlurSpanAvx2<1>(tap, kernel, out, count);
        break;
      case 2:
        x = BlurSpanAvx2<2>(tap, kernel, out, count);
        break;
      default:
        x = BlurSpanAvx2<3>(tap, kernel, out, count);
        break;
    }
  }
#endif
  for (; x < count; ++x) out[x] = BlurPosition(tap, kernel, x);
}

// The horizontal pass over `rows` rows of `in` into `out`, each row padded with n outside
// positions of 255 on either side.
void BlurRows(const uint8_t* in, uint8_t* out, int width, int rows, const FixedKernel& kernel) {
  const int n = kernel.radius;
  const size_t w = static_cast<size_t>(width);
  ForEachRowBand(rows, w, [&](int first, int end) {
    std::vector<const uint8_t*> tap(static_cast<size_t>(2 * n + 1));
    std::vector<uint8_t> line(w + 2 * static_cast<size_t>(n), 255);
    for (int y = first; y < end; ++y) {
      std::memcpy(line.data() + n, in + y * w, w);
      for (int x0 = 0; x0 < width; x0 += kChunk) {
        for (int i = 0; i <= 2 * n; ++i) tap[i] = line.data() + x0 + i;
        BlurSpan(tap.data(), kernel, out + y * w + x0, std::min(kChunk, width - x0));
      }
    }
  });
}

// The vertical pass of `in` into `out`; rows outside read from a row of 255.
void BlurColumns(const uint8_t* in, uint8_t* out, int width, int height,
                 const FixedKernel& kernel) {
  const int n = kernel.radius;
  const size_t w = static_cast<size_t>(width);
  const std::vector<uint8_t> white(w, 255);
  ForEachRowBand(height, w, [&](int first, int end) {
    std::vector<const uint8_t*> tap(static_cast<size_t>(2 * n + 1));
    for (int y = first; y < end; ++y) {
      for (int x0 = 0; x0 < width; x0 += kChunk) {
        for (int i = 0; i <= 2 * n; ++i) {
          const int yy = y + i - n;
          tap[i] = (yy < 0 || yy >= height ? white.data() : in + yy * w) + x0;
        }
        BlurSpan(tap.data(), kernel, out + y * w + x0, std::min(kChunk, width - x0));
      }
    }
  });
}

// The fixed-point kernel for `sigma`; nothing when there is nothing to blur, or
// when the kernel does not fit the fixed-point form and the plain loop has
// blurred the mask already.
std::optional<FixedKernel> KernelOrReferenceBlur(uint8_t* mask, int width, int height,
                                                 double sigma) {
  if (!effects_detail::HasPixels(mask, width, height, 1)) return std::nullopt;
  const std::vector<float> weights = GaussianKernel(sigma);
  if (weights.empty()) return std::nullopt;
  FixedKernel kernel;
  if (!MakeFixedKernel(weights, kernel)) {
    reference::GaussianBlur8(mask, width, height, sigma);
    return std::nullopt;
  }
  return kernel;
}

}  // namespace

void GaussianBlur8(uint8_t* mask, int width, int height, double sigma) {
  const std::optional<FixedKernel> fixed = KernelOrReferenceBlur(mask, width, height, sigma);
  if (!fixed) return;
  const FixedKernel& kernel = *fixed;
  // Written in full by the horizontal pass before the vertical one reads it.
  const auto temp = std::make_unique_for_overwrite<uint8_t[]>(effects_detail::PixelCount(width, height));
  BlurRows(mask, temp.get(), width, height, kernel);
  BlurColumns(temp.get(), mask, width, height, kernel);
}

void GaussianBlur8UniformRows(uint8_t* mask, int width, int height, double sigma) {
  const std::optional<FixedKernel> fixed = KernelOrReferenceBlur(mask, width, height, sigma);
  if (!fixed) return;
  const FixedKernel& kernel = *fixed;
  // Every row gives the same horizontal result, and every column of that result holds one
  // value, so the vertical pass is needed once per distinct value.
  std::vector<uint8_t> across(static_cast<size_t>(width));
  BlurRows(mask, across.data(), width, 1, kernel);
  int slot[256];
  std::fill(std::begin(slot), std::end(slot), -1);
  std::vector<uint8_t> values;
  for (uint8_t v : across)
    if (slot[v] < 0) {
      slot[v] = static_cast<int>(values.size());
      values.push_back(v);
    }
  const int distinct = static_cast<int>(values.size());
  std::vector<uint8_t> columns(static_cast<size_t>(distinct) * height);
  for (int y = 0; y < height; ++y)
    std::copy(values.begin(), values.end(), columns.begin() + static_cast<size_t>(y) * distinct);
  std::vector<uint8_t> down(columns.size());
  BlurColumns(columns.data(), down.data(), distinct, height, kernel);
  const size_t w = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* results = down.data() + static_cast<size_t>(y) * distinct;
    uint8_t* row = mask + y * w;
    for (size_t x0 = 0; x0 < w;) {
      size_t x1 = x0 + 1;
      while (x1 < w && across[x1] == across[x0]) ++x1;
      std::memset(row + x0, results[slot[across[x0]]], x1 - x0);
      x0 = x1;
    }
  }
}

}  // namespace quillon
