// SPDX-License-Identifier: MIT
// The blur as plain loops: each stored float weight widened to double, multiplied by the
// byte and summed in double, positions outside the mask counting as 255.
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/effect_args.h"
#include "effects/gaussian_blur.h"

namespace quillon {

// Builds the weights that both the plain and the fast blur use, so a change here alters both.
// Sigma 1.6 gives n = trunc(3.1 x 2) = 6, hence 13 weights with the centre at index 6.
std::vector<float> GaussianKernel(double sigma) {
  // The negated test also rejects a NaN sigma; callers take the empty result as nothing to blur.
  if (!(sigma > 0) || sigma > kMaxBlurSigma) return {};
  const int n = static_cast<int>((sigma + 1.5) * 2);
  std::vector<float> weights(static_cast<size_t>(2 * n + 1));
  double total = 0;
  for (int i = 0; i <= 2 * n; ++i) {
    const double t = (i - n) / sigma;
    weights[i] = static_cast<float>(std::exp(-0.5 * (t * t)));
    // Sums the weights after rounding to float, so the division below normalises the values really
    // stored.
    total += weights[i];
  }
  for (float& w : weights) w = static_cast<float>(w / total);
  return weights;
}

namespace reference {
namespace {

// Truncation means a sum just under 255, such as 254.99, becomes 254.
uint8_t ClampTruncate(double acc) {
  if (acc < 0) acc = 0;
  if (acc > 255) acc = 255;
  return static_cast<uint8_t>(static_cast<int>(acc));
}

}  // namespace

// Rows are blurred first and cut to bytes before the columns, so swapping the passes could change
// the result.
void GaussianBlur8(uint8_t* mask, int width, int height, double sigma) {
  if (!effects_detail::HasPixels(mask, width, height, 1)) return;
  const std::vector<float> weights = GaussianKernel(sigma);
  if (weights.empty()) return;
  const int n = static_cast<int>(weights.size() / 2);
  const size_t bytes = effects_detail::PixelCount(width, height);
  // Results go here because later positions still need their neighbours' unblurred bytes.
  std::vector<uint8_t> temp(bytes);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = mask + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      double acc = 0;
      for (int i = 0; i <= 2 * n; ++i) {
        const int xx = x + i - n;
        // With n = 6, x = 0 reads six outside positions as 255, which brightens a dark mask near
        // its edges.
        const double value = (xx < 0 || xx >= width) ? 255.0 : row[xx];
        acc += static_cast<double>(weights[i]) * value;
      }
      temp[static_cast<size_t>(y) * width + x] = ClampTruncate(acc);
    }
  }
  // The column pass must read the row pass's output from the mask; temp is then free for reuse.
  std::memcpy(mask, temp.data(), bytes);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      double acc = 0;
      for (int i = 0; i <= 2 * n; ++i) {
        const int yy = y + i - n;
        const double value =
            (yy < 0 || yy >= height) ? 255.0 : mask[static_cast<size_t>(yy) * width + x];
        acc += static_cast<double>(weights[i]) * value;
      }
      temp[static_cast<size_t>(y) * width + x] = ClampTruncate(acc);
    }
  }
  std::memcpy(mask, temp.data(), bytes);
}

}  // namespace reference
}  // namespace quillon
