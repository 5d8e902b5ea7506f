// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   ToneCurve curve;
//   curve.BrightnessContrast(Bright ? IBright : 0, Contrast ? IContrast : 0);
//   curve.Apply(m_pImage.get(), m_nWidth, m_nHeight);
// or curve.Levels(0, 255, 0, 255, DGamma) for gamma. A null picture or a size that is not
// positive is left alone. The constructor throws std::bad_alloc when memory is short.

#include <cstdint>
#include <memory>

namespace quillon {

// A 256-entry lookup table for the tone corrections. It owns four tables of 256 integers:
// the first is the lookup table; automatic levels uses all four as histograms first.
class ToneCurve {
 public:
  ToneCurve();

  // Brightness and contrast levels, each -127..127.
  void BrightnessContrast(int brightness, int contrast);
  // Maps lowIn..highIn to lowOut..highOut with an optional gamma (0 means none).
  void Levels(int lowIn, int highIn, int lowOut, int highOut, double gamma);
  // Replaces every byte (R, G and B alike) by the entry it indexes.
  void Apply(uint8_t* picture, int width, int height) const;
  // Histograms the picture, picks the bounds from the maximum-channel histogram and builds
  // the levels curve (low, high, 0, 255, gamma).
  void AutoLevelsCurve(const uint8_t* picture, int width, int height, double gamma);
  // AutoLevelsCurve, then Apply.
  void AutoLevels(uint8_t* picture, int width, int height, double gamma);

  int32_t operator[](int i) const { return m_tables[i]; }
  const int32_t* Histogram(int channel) const { return m_tables.get() + channel * 256; }

 private:
  std::unique_ptr<int32_t[]> m_tables;  // 4 x 256
};

namespace reference {
// Per-byte lookup through the integer table, as a plain loop.
void ApplyCurve(const ToneCurve& curve, uint8_t* picture, int width, int height);
}  // namespace reference

}  // namespace quillon
