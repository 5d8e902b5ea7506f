// SPDX-License-Identifier: MIT
// The fast blur works in exact integers. Every stored weight is a float, so it is an
// integer W_i times 2^-shift for the smallest weight's exponent. A byte times a weight is
// exact in double, and when 255 x sum(W_i) < 2^53 every partial sum of the double loop is
// exact too: the double result is then the exact sum, whatever the order. The integer form
// computes that same sum (split into two 32-bit halves so the inner loops vectorise), so
// floor and clamp give the same byte. Kernels outside these bounds use the double loop.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/effect_args.h"
#include "effects/gaussian_blur.h"

namespace quillon {
namespace {

constexpr int kSplitBits = 15;
constexpr int kChunk = 1024;  // positions per accumulator block, kept in L1

struct FixedKernel {
  int radius = 0;
  int shift = 0;
  std::vector<int32_t> high;  // W_i >> 15 for taps 0..radius (taps mirror around radius)
  std::vector<int32_t> low;   // W_i & 0x7FFF
};

bool MakeFixedKernel(const std::vector<float>& weights, FixedKernel& kernel) {
  const int n = static_cast<int>(weights.size() / 2);
  int minExponent = INT_MAX;
  for (int i = 0; i <= 2 * n; ++i) {
    if (weights[i] != weights[2 * n - i] || !(weights[i] >= 0)) return false;
    if (weights[i] == 0) continue;
    int exponent = 0;
    std::frexp(weights[i], &exponent);
    minExponent = std::min(minExponent, exponent - 24);
  }
  if (minExponent == INT_MAX) minExponent = 0;
  const int shift = -minExponent;
  if (shift < 0 || shift > 62 || 2 * n + 1 > 257) return false;
  kernel.radius = n;
  kernel.shift = shift;
  kernel.high.assign(static_cast<size_t>(n) + 1, 0);
  kernel.low.assign(static_cast<size_t>(n) + 1, 0);
  double total = 0;
  int64_t highTotal = 0;
  int64_t lowTotal = 0;
  for (int i = 0; i <= 2 * n; ++i) {
    const double scaled = std::ldexp(static_cast<double>(weights[i]), shift);
    if (scaled >= 0x1p46) return false;
    const auto fixed = static_cast<int64_t>(scaled);
    total += scaled;
    highTotal += fixed >> kSplitBits;
    lowTotal += fixed & ((1 << kSplitBits) - 1);
    if (i <= n) {
      kernel.high[i] = static_cast<int32_t>(fixed >> kSplitBits);
      kernel.low[i] = static_cast<int32_t>(fixed & ((1 << kSplitBits) - 1));
    }
  }
  return total * 255 < 0x1p53 && highTotal * 255 <= INT32_MAX && lowTotal * 255 <= INT32_MAX;
}

// out[x] = min(255, floor(sum_i W_i tap[i][x] / 2^shift)) for x < count (count <= kChunk).
__attribute__((target_clones("avx2", "default"))) void BlurSpan(
    const uint8_t* const* tap, const FixedKernel& kernel, uint8_t* __restrict out, int count) {
  alignas(32) int32_t accHigh[kChunk];
  alignas(32) int32_t accLow[kChunk];
  const int n = kernel.radius;
  {
    const uint8_t* __restrict centre = tap[n];
    const int32_t h = kernel.high[n];
    const int32_t l = kernel.low[n];
    for (int x = 0; x < count; ++x) {
      accHigh[x] = h * centre[x];
      accLow[x] = l * centre[x];
    }
  }
  for (int i = 0; i < n; ++i) {
    const uint8_t* __restrict a = tap[i];
    const uint8_t* __restrict b = tap[2 * n - i];
    const int32_t h = kernel.high[i];
    const int32_t l = kernel.low[i];
    for (int x = 0; x < count; ++x) {
      const int32_t pair = a[x] + b[x];
      accHigh[x] += h * pair;
      accLow[x] += l * pair;
    }
  }
  const int shift = kernel.shift;
  for (int x = 0; x < count; ++x) {
    const int64_t sum = (static_cast<int64_t>(accHigh[x]) << kSplitBits) + accLow[x];
    const int64_t value = sum >> shift;
    out[x] = static_cast<uint8_t>(value > 255 ? 255 : value);
  }
}

}  // namespace

void GaussianBlur8(uint8_t* mask, int width, int height, double sigma) {
  if (!effects_detail::HasPixels(mask, width, height, 1)) return;
  const std::vector<float> weights = GaussianKernel(sigma);
  if (weights.empty()) return;
  FixedKernel kernel;
  if (!MakeFixedKernel(weights, kernel)) {
    reference::GaussianBlur8(mask, width, height, sigma);
    return;
  }
  const int n = kernel.radius;
  const size_t w = static_cast<size_t>(width);
  std::vector<uint8_t> temp(effects_detail::PixelCount(width, height));
  std::vector<const uint8_t*> tap(static_cast<size_t>(2 * n + 1));

  // Horizontal: each row padded with n outside positions of 255 on either side.
  std::vector<uint8_t> line(w + 2 * static_cast<size_t>(n), 255);
  for (int y = 0; y < height; ++y) {
    std::memcpy(line.data() + n, mask + y * w, w);
    for (int x0 = 0; x0 < width; x0 += kChunk) {
      for (int i = 0; i <= 2 * n; ++i) tap[i] = line.data() + x0 + i;
      BlurSpan(tap.data(), kernel, temp.data() + y * w + x0, std::min(kChunk, width - x0));
    }
  }

  // Vertical: rows outside the mask read from a row of 255.
  const std::vector<uint8_t> white(w, 255);
  for (int y = 0; y < height; ++y) {
    for (int x0 = 0; x0 < width; x0 += kChunk) {
      for (int i = 0; i <= 2 * n; ++i) {
        const int yy = y + i - n;
        tap[i] = (yy < 0 || yy >= height ? white.data() : temp.data() + yy * w) + x0;
      }
      BlurSpan(tap.data(), kernel, mask + y * w + x0, std::min(kChunk, width - x0));
    }
  }
}

}  // namespace quillon
