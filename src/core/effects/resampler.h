// SPDX-License-Identifier: MIT
#pragma once

// How to call:
//   ResizeTarget target = ResizeTargetSize(m_nSourceWidth, m_nSourceHeight, Type, Percent,
//                                          Width, Height);
//   RgbBuffer result = ResizePicture(m_pSource.get(), m_nSourceWidth, m_nSourceHeight,
//                                    target.width, target.height, ResampleFilterFor(Filter));
// ResizePicture copies the bytes when the size does not change. A target of 0 or less on
// either axis is never produced (the source size is kept). Throws std::bad_alloc when
// memory is short.

#include <cstdint>
#include <vector>

#include "codecs/pixel_buffer.h"

namespace quillon {

struct ResizeTarget {
  int width = 0;
  int height = 0;
};

// The size the "Resize" settings ask for (types 0 percent, 1 maximum width, 2 maximum
// height, 3 fit within, 4 exact; any other keeps the source). The settings compare as
// unsigned 32-bit values; divisions are in floating point, results truncated. A result of
// 0 or less on either axis keeps the source size.
ResizeTarget ResizeTargetSize(int sourceWidth, int sourceHeight, int type, int percent,
                              int maxWidth, int maxHeight);

// A resampling filter: half-width and weight of a distance t >= 0.
struct ResampleFilter {
  double halfWidth;
  double (*weight)(double t);
};

double TriangleWeight(double t);  // 1 - t below 1, else 0
double BoxWeight(double t);       // 1 up to 0.5, else 0

inline constexpr ResampleFilter TriangleFilter{1.0, &TriangleWeight};
inline constexpr ResampleFilter BoxFilter{0.5, &BoxWeight};

// "Resize"/"Filter": 0 is the triangle (shown as bilinear), anything else the box.
inline constexpr const ResampleFilter& ResampleFilterFor(int filter) {
  return filter == 0 ? TriangleFilter : BoxFilter;
}

// For each output position of one pass: the contributing input span and its normalised
// weights (window doubles per entry, the first right - left + 1 used).
struct ContributionList {
  int window = 0;
  int length = 0;
  std::vector<int> left;
  std::vector<int> right;
  std::vector<double> weights;  // length x window

  const double* Weights(int u) const { return weights.data() + static_cast<size_t>(u) * window; }
};

// The list for scaling inputLength samples to outputLength (both positive).
ContributionList BuildContributionList(int outputLength, int inputLength,
                                       const ResampleFilter& filter);

// Scales source (W x H) into destination (w x h, already allocated): a horizontal pass
// into one intermediate picture of w x H, then a vertical pass. All sizes positive.
void Resample(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
              int width, int height, const ResampleFilter& filter);

// Resample into a new picture of width x height (a copy when the size is the source's).
RgbBuffer ResizePicture(const uint8_t* source, int sourceWidth, int sourceHeight, int width,
                        int height, const ResampleFilter& filter);

namespace reference {
// The contribution list built per pass and applied per pixel as plain loops.
void Resample(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
              int width, int height, const ResampleFilter& filter);
}  // namespace reference

}  // namespace quillon
