// SPDX-License-Identifier: MIT
// SharpenRgb as the plain loop: nine reads per channel with edge-clamped neighbours and
// the double-precision formula.
#include <algorithm>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "effects/effect_args.h"
#include "effects/sharpen.h"

namespace quillon::reference {

bool SharpenRgb(const uint8_t* source, uint8_t* destination, int width, int height, int amount) {
  CodecCall call;
  // Sharing one buffer would feed already sharpened pixels into the neighbour sums of later ones.
  if (source == nullptr || destination == nullptr || source == destination)
    return call.Fail(kCodecBadParam);
  if (width <= 0 || height <= 0) return true;
  if (!effects_detail::HasPixels(source, width, height)) return call.Fail(kCodecBadParam);
  const double k = std::clamp(amount, 0, 100) * 0.005;
  // Coordinates beyond an edge are pulled back to it, so a corner pixel counts itself several
  // times among its own neighbours.
  auto at = [&](int x, int y, int c) -> int {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return source[(static_cast<size_t>(y) * width + x) * 3 + c];
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int centre = at(x, y, c);
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) n += at(x + dx, y + dy, c);
        // A flat area gives n = 8 * centre and stays as it is. With amount 50, k is 0.25: a centre
        // of 100 among eight 90s gives 100 - 0.25 * (720 - 800) = 120.
        double v = centre - k * (n - 8 * centre);
        if (v < 0) v = 0;
        if (v >= 255) v = 255;
        destination[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<uint8_t>(static_cast<int>(v));
      }
    }
    // Stopping here leaves rows 0 to y written and the rest of the destination untouched.
    if (!CodecProgress(y, height)) return false;
  }
  return true;
}

}  // namespace quillon::reference
