// SPDX-License-Identifier: MIT
// Target size, filters and contribution lists, and the fast passes. The fast passes make
// the same double products and add them in the same order as the plain loops; they only
// leave out products with a weight of 0 at the ends of a span (adding +0 to a sum that is
// never negative changes nothing), lay the row out so the three channels of a pixel are
// summed side by side, and skip a pass whose scale is exactly 1 (its weights are 0, 1, 0,
// so it reproduces its input).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/resampler.h"

#ifdef QUILLON_X86
#include <immintrin.h>
#endif

namespace quillon {
namespace {

// Truncation toward zero into an int; values beyond the int range saturate (such a size is
// then refused when the picture is allocated).
int TruncateToInt(double v) {
  if (!(v > INT_MIN)) return v != v ? 0 : INT_MIN;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

int ScaleBy(int from, int to, int by) {
  return TruncateToInt(static_cast<double>(from) / static_cast<double>(to) * by);
}

constexpr int kChunk = 1024;  // doubles per accumulator block of the vertical pass

// The part of an entry from its first to its last nonzero weight; points into the list.
struct Span {
  int first;  // first input index with a nonzero weight
  int count;  // weights from first on
  const double* weight;
};

std::vector<Span> NonzeroSpans(const ContributionList& list) {
  std::vector<Span> spans(static_cast<size_t>(list.length));
  for (int u = 0; u < list.length; ++u) {
    const double* w = list.Weights(u);
    int a = 0;
    int b = list.right[u] - list.left[u];
    while (a < b && w[a] == 0) ++a;
    while (b > a && w[b] == 0) --b;
    spans[u] = {list.left[u] + a, b - a + 1, w + a};
  }
  return spans;
}

void HorizontalRow(const uint8_t* in, int inWidth, const std::vector<Span>& spans, uint8_t* out,
                   std::vector<double>& wide) {
  for (int i = 0; i < inWidth; ++i) {
    for (int c = 0; c < 3; ++c) wide[i * 4 + c] = in[i * 3 + c];
    wide[i * 4 + 3] = 0;
  }
  for (size_t x = 0; x < spans.size(); ++x) {
    const Span& s = spans[x];
    const double* p = wide.data() + static_cast<size_t>(s.first) * 4;
    double acc[4];
    for (int c = 0; c < 4; ++c) acc[c] = s.weight[0] * p[c];
    for (int t = 1; t < s.count; ++t)
      for (int c = 0; c < 4; ++c) acc[c] += s.weight[t] * p[t * 4 + c];
    for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>(static_cast<int>(acc[c]));
  }
}

#ifdef QUILLON_X86
// The horizontal pass with the three channels of a pixel in one register of four doubles
// (the fourth lane, the next pixel's red, is computed and dropped): the same products and
// the same order of additions per channel as the plain loop. `in` has one byte of slack
// after the row, so every pixel but the row's last moves as 4 bytes.
QUILLON_AVX2_INLINE __m256d LoadPixel(const uint8_t* in, int i) {
  int32_t word = 0;
  std::memcpy(&word, in + static_cast<size_t>(i) * 3, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
}

__attribute__((target("avx2"))) void HorizontalRowAvx2(const uint8_t* in,
                                                       const std::vector<Span>& spans,
                                                       uint8_t* out) {
  const size_t outWidth = spans.size();
  for (size_t x = 0; x < outWidth; ++x) {
    const Span& s = spans[x];
    __m256d acc = _mm256_mul_pd(_mm256_set1_pd(s.weight[0]), LoadPixel(in, s.first));
    for (int t = 1; t < s.count; ++t)
      acc = _mm256_add_pd(acc,
                          _mm256_mul_pd(_mm256_set1_pd(s.weight[t]), LoadPixel(in, s.first + t)));
    const __m128i ints = _mm256_cvttpd_epi32(acc);
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(ints, ints), ints);
    const int32_t word = _mm_cvtsi128_si32(bytes);
    // The row's last pixel moves as 3 bytes: the next row may belong to another thread.
    std::memcpy(out + x * 3, &word, x + 1 < outWidth ? 4 : 3);
  }
}

// The vertical pass for one output row, eight bytes at a time with the sums in registers;
// returns how many bytes it did (a multiple of 8).
__attribute__((target("avx2"))) size_t VerticalRowAvx2(const uint8_t* rows, size_t stride,
                                                       const Span& s, uint8_t* out) {
  size_t k = 0;
  for (; k + 8 <= stride; k += 8) {
    __m256d low = _mm256_setzero_pd();
    __m256d high = _mm256_setzero_pd();
    for (int t = 0; t < s.count; ++t) {
      int64_t eight = 0;
      std::memcpy(&eight, rows + (s.first + t) * stride + k, 8);
      const __m256i ints = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight));
      const __m256d w = _mm256_set1_pd(s.weight[t]);
      const __m256d productLow = _mm256_mul_pd(w, _mm256_cvtepi32_pd(_mm256_castsi256_si128(ints)));
      const __m256d productHigh =
          _mm256_mul_pd(w, _mm256_cvtepi32_pd(_mm256_extracti128_si256(ints, 1)));
      low = t == 0 ? productLow : _mm256_add_pd(low, productLow);
      high = t == 0 ? productHigh : _mm256_add_pd(high, productHigh);
    }
    const __m128i words = _mm_packus_epi32(_mm256_cvttpd_epi32(low), _mm256_cvttpd_epi32(high));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(words, words));
  }
  return k;
}
#endif

__attribute__((target_clones("avx2", "default"))) void AccumulateRow(const uint8_t* __restrict in,
                                                                     double weight,
                                                                     double* __restrict acc,
                                                                     int count, bool first) {
  if (first) {
    for (int k = 0; k < count; ++k) acc[k] = weight * in[k];
  } else {
    for (int k = 0; k < count; ++k) acc[k] += weight * in[k];
  }
}

__attribute__((target_clones("avx2", "default"))) void StoreRow(const double* __restrict acc,
                                                                uint8_t* __restrict out,
                                                                int count) {
  for (int k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(static_cast<int>(acc[k]));
}

}  // namespace

ResizeTarget ResizeTargetSize(int sourceWidth, int sourceHeight, int type, int percent,
                              int maxWidth, int maxHeight) {
  const int W = sourceWidth;
  const int H = sourceHeight;
  int w = W;
  int h = H;
  auto exceeds = [](int value, int limit) {
    return static_cast<uint32_t>(value) > static_cast<uint32_t>(limit);
  };
  switch (type) {
    case 0: {
      const double p = percent * 0.01;
      w = TruncateToInt(W * p);
      h = TruncateToInt(H * p);
      break;
    }
    case 1:
      if (exceeds(W, maxWidth)) {
        w = maxWidth;
        h = ScaleBy(H, W, maxWidth);
      }
      break;
    case 2:
      if (exceeds(H, maxHeight)) {
        h = maxHeight;
        w = ScaleBy(W, H, maxHeight);
      }
      break;
    case 3:
      if (exceeds(w, maxWidth)) {
        w = maxWidth;
        h = ScaleBy(H, W, maxWidth);
      }
      if (exceeds(h, maxHeight)) {
        h = maxHeight;
        w = ScaleBy(W, H, maxHeight);
      }
      break;
    case 4:
      w = maxWidth;
      h = maxHeight;
      break;
    default:
      break;
  }
  // Unvalidated settings can ask for nothing; such a size keeps the source's.
  if (w <= 0 || h <= 0) return {W, H};
  return {w, h};
}

double TriangleWeight(double t) { return t < 1 ? 1 - t : 0; }
double BoxWeight(double t) { return t <= 0.5 ? 1 : 0; }

ContributionList BuildContributionList(int outputLength, int inputLength,
                                       const ResampleFilter& filter) {
  const int L = outputLength;
  const int N = inputLength;
  const double s = static_cast<double>(L) / N;
  double support = filter.halfWidth;
  double fscale = 1;
  if (s < 1) {
    support = filter.halfWidth / s;
    fscale = s;
  }
  ContributionList list;
  list.window = static_cast<int>(2 * std::ceil(support) + 1);
  list.length = L;
  list.left.resize(static_cast<size_t>(L));
  list.right.resize(static_cast<size_t>(L));
  list.weights.assign(static_cast<size_t>(L) * list.window, 0.0);
  for (int u = 0; u < L; ++u) {
    const double centre = u / s;
    int left = std::max(0, static_cast<int>(std::floor(centre - support)));
    int right = static_cast<int>(std::ceil(centre + support));
    if (right >= N - 1) right = N - 1;
    if (right - left + 1 > list.window) {
      if (left < N)
        ++left;
      else
        --right;
    }
    right = std::min(right, left + list.window - 1);
    double* weight = list.weights.data() + static_cast<size_t>(u) * list.window;
    double total = 0;
    for (int i = left; i <= right; ++i) {
      const double t = std::fabs((centre - i) * fscale);
      weight[i - left] = fscale * filter.weight(t);
      total += weight[i - left];
    }
    if (total > 0) {
      for (int i = left; i <= right; ++i) weight[i - left] /= total;
    } else {
      // No sample in reach (the box enlarging more than twice, at the far end): the
      // sample nearest the centre stands in rather than leaving the position black.
      int nearest = static_cast<int>(std::floor(centre + 0.5));
      nearest = std::clamp(nearest, 0, N - 1);
      if (left <= right) nearest = std::clamp(nearest, left, right);
      left = right = nearest;
      weight[0] = 1;
    }
    list.left[u] = left;
    list.right[u] = right;
  }
  return list;
}

void Resample(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
              int width, int height, const ResampleFilter& filter) {
  if (!effects_detail::HasPixels(source, sourceWidth, sourceHeight) ||
      !effects_detail::HasPixels(destination, width, height))
    return;
  const size_t intermediateBytes = ImageBytes(width, sourceHeight, 3);
  if (intermediateBytes == 0) throw std::bad_alloc();

  PixelBlock intermediate;  // written in full before it is read
  const uint8_t* rows = source;
  if (width != sourceWidth) {
    intermediate = AllocateUninitialisedPixels(intermediateBytes);
    const ContributionList across = BuildContributionList(width, sourceWidth, filter);
    const std::vector<Span> spans = NonzeroSpans(across);
    const size_t inStride = static_cast<size_t>(sourceWidth) * 3;
    ForEachRowBand(sourceHeight, inStride, [&](int first, int end) {
      std::vector<double> wide(static_cast<size_t>(sourceWidth) * 4);
      std::vector<uint8_t> row(inStride + 1);
      for (int y = first; y < end; ++y) {
        const uint8_t* in = source + y * inStride;
        uint8_t* out = intermediate.get() + static_cast<size_t>(y) * width * 3;
#ifdef QUILLON_X86
        if (CpuHasAvx2()) {
          std::memcpy(row.data(), in, inStride);
          HorizontalRowAvx2(row.data(), spans, out);
          continue;
        }
#endif
        HorizontalRow(in, sourceWidth, spans, out, wide);
      }
    });
    rows = intermediate.get();
  }

  const size_t stride = static_cast<size_t>(width) * 3;
  if (height == sourceHeight) {
    std::memcpy(destination, rows, stride * height);
    return;
  }
  const ContributionList down = BuildContributionList(height, sourceHeight, filter);
  const std::vector<Span> spans = NonzeroSpans(down);
  ForEachRowBand(height, stride, [&](int first, int end) {
    double acc[kChunk];
    for (int y = first; y < end; ++y) {
      const Span& s = spans[y];
      size_t done = 0;
#ifdef QUILLON_X86
      if (CpuHasAvx2())
        done = VerticalRowAvx2(rows, stride, s, destination + y * stride);
#endif
      for (size_t k0 = done; k0 < stride; k0 += kChunk) {
        const int count = static_cast<int>(std::min<size_t>(kChunk, stride - k0));
        for (int t = 0; t < s.count; ++t)
          AccumulateRow(rows + (s.first + t) * stride + k0, s.weight[t], acc, count, t == 0);
        StoreRow(acc, destination + y * stride + k0, count);
      }
    }
  });
}

RgbBuffer ResizePicture(const uint8_t* source, int sourceWidth, int sourceHeight, int width,
                        int height, const ResampleFilter& filter) {
  if (!effects_detail::HasPixels(source, sourceWidth, sourceHeight)) return {};
  RgbBuffer result = RgbBuffer::AllocateForOverwrite(width, height);
  Resample(source, sourceWidth, sourceHeight, result.data(), width, height, filter);
  return result;
}

}  // namespace quillon
