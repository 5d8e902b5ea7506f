// SPDX-License-Identifier: MIT
// The two resampling passes as plain loops over the contribution lists: every weight of
// the span, summed in double precision from left to right, truncated.
#include <vector>

#include "effects/effect_args.h"
#include "effects/resampler.h"

namespace quillon::reference {

// Runs both passes even when an axis keeps its size. The horizontal one fills a picture of the new
// width and old height, which the vertical one then reads, so it must be complete first.
void Resample(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
              int width, int height, const ResampleFilter& filter) {
  if (!effects_detail::HasPixels(source, sourceWidth, sourceHeight) ||
      !effects_detail::HasPixels(destination, width, height))
    return;
  const size_t intermediateBytes = ImageBytes(width, sourceHeight, 3);
  if (intermediateBytes == 0) throw std::bad_alloc();
  std::vector<uint8_t> intermediate(intermediateBytes);

  const ContributionList across = BuildContributionList(width, sourceWidth, filter);
  for (int y = 0; y < sourceHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      // Weights are stored from the span's left end, hence the i - left index. Halving 4 samples
      // with the triangle gives position 1 the weights 0, 0.25, 0.5, 0.25, so 10, 20, 30, 41 sum
      // to 30.25 and store 30.
      const double* weight = across.Weights(x);
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = across.left[x]; i <= across.right[x]; ++i)
          sum += weight[i - across.left[x]] *
                 source[(static_cast<size_t>(y) * sourceWidth + i) * 3 + c];
        // The fraction is dropped here, before the vertical pass, so a faster version must also
        // truncate between passes to match byte for byte.
        intermediate[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<uint8_t>(static_cast<int>(sum));
      }
    }
  }

  const ContributionList down = BuildContributionList(height, sourceHeight, filter);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const double* weight = down.Weights(y);
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        // Here i is a row of the intermediate picture, which has sourceHeight rows.
        for (int i = down.left[y]; i <= down.right[y]; ++i)
          sum +=
              weight[i - down.left[y]] * intermediate[(static_cast<size_t>(i) * width + x) * 3 + c];
        destination[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<uint8_t>(static_cast<int>(sum));
      }
    }
  }
}

}  // namespace quillon::reference
