// SPDX-License-Identifier: MIT
// The tone curves: 256 evaluations of the curve function per run, then a lookup per byte.
// The fast apply looks bytes up two at a time through a 65536-entry table built from the
// 256 entries, which gives the same bytes as one lookup each.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/effect_args.h"
#include "effects/tone_curve.h"

namespace quillon {
namespace {

// A curve value r (nominally 0..1) as a table entry, rounded to nearest.
int32_t EntryFrom(double r) {
  // The range tests come before the cast, since converting a double too large for int32_t is
  // undefined.
  const double x = r * 255 + 0.5;
  if (x < 0) return 0;
  if (x >= 255) return 255;
  return static_cast<int32_t>(x);
}

// A level counts as occupied only above a twentieth of the tallest bin: a peak of 1000 gives a
// threshold of 50.
constexpr int kAutoLevelsDivisor = 20;
constexpr int kFlatLow = 124;
constexpr int kFlatHigh = 132;

}  // namespace

// One block holds four tables of 256. The first is the curve, an identity until set; AutoLevels
// counts in all four.
ToneCurve::ToneCurve() : m_tables(std::make_unique<int32_t[]>(4 * 256)) {
  for (int i = 0; i < 256; ++i) m_tables[i] = i;
}

void ToneCurve::BrightnessContrast(int brightness, int contrast) {
  const float b = static_cast<float>(brightness / 255.0);
  const float c = static_cast<float>(contrast / 127.0);
  double p = 0;
  // Contrast becomes an exponent: -127 gives 0, which turns every entry into 128, and 0 gives 1,
  // no change. Above 0.9 it is fixed at 10, which also avoids dividing by zero at 127.
  if (c < 0)
    p = 1 + static_cast<double>(c);
  else
    p = c > 0.9 ? 10 : 1 / (1 - static_cast<double>(c));
  for (int i = 0; i < 256; ++i) {
    const float v = static_cast<float>(i / 255.0);
    const double value = b < 0 ? v * (1 + static_cast<double>(b))
                               : v + (1 - static_cast<double>(v)) * b;
    const float singleValue = static_cast<float>(value);
    // The upper half is mirrored so that one power bends both halves about the middle: with p = 2,
    // 0.75 becomes 0.25, then 0.125, and is mirrored back to 0.875.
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
    // With equal inputs the undivided difference makes a step at that level. Otherwise, for
    // 50..150 to 0..255 at gamma 1, level 75 gives 0.25 and the entry 64.
    if (lowIn != highIn) f = f / (highIn - lowIn);
    // The sign is carried outside the power, because a negative base with a fractional exponent
    // gives NaN.
    if (gamma != 0) f = f >= 0 ? std::pow(f, 1 / gamma) : -std::pow(-f, 1 / gamma);
    const double out = highOut >= lowOut ? f * (highOut - lowOut) + lowOut
                                         : lowOut - f * (lowOut - highOut);
    m_tables[i] = EntryFrom(out / 255);
  }
}

void ToneCurve::Apply(uint8_t* picture, int width, int height) const {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  uint8_t single[256];
  for (int i = 0; i < 256; ++i) single[i] = static_cast<uint8_t>(m_tables[i]);
  // Two bytes per lookup; the table is built for the machine's byte order by memcpy.
  std::vector<uint16_t> pair(65536);
  for (int hi = 0; hi < 256; ++hi) {
    for (int lo = 0; lo < 256; ++lo) {
      const uint8_t bytes[2] = {single[lo], single[hi]};
      const uint8_t key[2] = {static_cast<uint8_t>(lo), static_cast<uint8_t>(hi)};
      uint16_t k = 0;
      std::memcpy(&k, key, 2);
      std::memcpy(&pair[k], bytes, 2);
    }
  }
  const size_t bytes = effects_detail::PixelCount(width, height) * 3;
  // Pairs may straddle channels and pixels, since all bytes share one curve; an odd last byte is
  // looked up alone.
  const size_t pairs = bytes / 2;
  for (size_t i = 0; i < pairs; ++i) {
    uint16_t k = 0;
    std::memcpy(&k, picture + 2 * i, 2);
    std::memcpy(picture + 2 * i, &pair[k], 2);
  }
  if (bytes % 2 != 0) picture[bytes - 1] = single[picture[bytes - 1]];
}

void ToneCurve::AutoLevels(uint8_t* picture, int width, int height, double gamma) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  int32_t* red = m_tables.get();
  int32_t* green = red + 256;
  int32_t* blue = red + 512;
  int32_t* largest = red + 768;
  // The counts overwrite the current curve, so both limits must be found before Levels refills the
  // first table.
  std::fill(red, red + 1024, 0);
  const size_t count = effects_detail::PixelCount(width, height);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = picture + i * 3;
    ++red[p[0]];
    ++green[p[1]];
    ++blue[p[2]];
    // The limits come from each pixel's brightest channel alone.
    ++largest[std::max({p[0], p[1], p[2]})];
  }
  const int32_t threshold = *std::max_element(largest, largest + 256) / kAutoLevelsDivisor;
  int low = 0;
  while (low < 256 && largest[low] <= threshold) ++low;
  if (low == 256) low = 0;
  int high = 255;
  while (high >= 0 && largest[high] <= threshold) --high;
  if (high < 0) high = 255;
  // A single occupied level would make a hard step, so a narrow ramp around mid-grey is used
  // instead.
  if (low == high) {
    low = kFlatLow;
    high = kFlatHigh;
  }
  Levels(low, high, 0, 255, gamma);
  Apply(picture, width, height);
}

namespace reference {

void ApplyCurve(const ToneCurve& curve, uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  const size_t bytes = effects_detail::PixelCount(width, height) * 3;
  for (size_t i = 0; i < bytes; ++i) picture[i] = static_cast<uint8_t>(curve[picture[i]]);
}

}  // namespace reference
}  // namespace quillon
