// SPDX-License-Identifier: MIT
// The fast EmbossLight computes a row of deltas at a time (interior columns without the
// cyclic index arithmetic, the square root only where the normal is sloped, flat blocks of
// columns skipped) and applies them. Rows other than the mask's second and last have only the two
// column copies, which no later position of the row reads or writes, so they are done after the
// row; those two rows copy whole picture rows and keep the position-by-position order of the plain
// loop.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/effect_args.h"
#include "effects/emboss_light.h"
#include "effects/emboss_shade.h"
#include "effects/gaussian_blur.h"

namespace quillon {
namespace {

using effects_detail::AddClamped;
using effects_detail::EmbossDelta;
using effects_detail::EmbossShade;

// Normals of interior columns 1..w-2 of one mask row.
__attribute__((target_clones("avx2", "default"))) void InteriorNormals(
    const uint8_t* __restrict above, const uint8_t* __restrict here,
    const uint8_t* __restrict below, int16_t* __restrict nx, int16_t* __restrict ny, int w) {
  for (int j = 1; j < w - 1; ++j) {
    const int x =
        here[j - 1] + above[j - 1] + below[j - 1] - here[j + 1] - above[j + 1] - below[j + 1];
    const int y = below[j] + below[j - 1] + below[j + 1] - above[j] - above[j - 1] - above[j + 1];
    nx[j] = static_cast<int16_t>(x);
    ny[j] = static_cast<int16_t>(y);
  }
}

constexpr int kBlock = 32;  // columns per flatness check

// Deltas of one mask row; blocks of columns whose normals are all flat get 0 without any
// shading arithmetic and are marked in `flat`.
void RowDeltas(const uint8_t* above, const uint8_t* here, const uint8_t* below, int w,
               const EmbossShade& shade, std::vector<int16_t>& nx, std::vector<int16_t>& ny,
               std::vector<int>& delta, std::vector<uint8_t>& flat) {
  if (w > 2) InteriorNormals(above, here, below, nx.data(), ny.data(), w);
  for (int j : {0, w - 1}) {
    const int jm = (j - 1 + w) % w;
    const int jp = (j + 1) % w;
    nx[j] =
        static_cast<int16_t>(here[jm] + above[jm] + below[jm] - here[jp] - above[jp] - below[jp]);
    ny[j] =
        static_cast<int16_t>(below[j] + below[jm] + below[jp] - above[j] - above[jm] - above[jp]);
  }
  for (int j0 = 0, b = 0; j0 < w; j0 += kBlock, ++b) {
    const int j1 = std::min(w, j0 + kBlock);
    int any = 0;
    for (int j = j0; j < j1; ++j) any |= nx[j] | ny[j];
    flat[b] = any == 0;
    for (int j = j0; j < j1; ++j)
      delta[j] = (any != 0 && (nx[j] != 0 || ny[j] != 0)) ? EmbossDelta(shade, nx[j], ny[j]) : 0;
  }
}

void ApplyDelta(uint8_t* p, int delta) {
  for (int c = 0; c < 3; ++c) p[c] = AddClamped(p[c], delta);
}

}  // namespace

void EmbossLight(uint8_t* picture, const uint8_t* mask, int width, int height, double azimuth,
                 double elevation, double scale, int depth, bool squared) {
  using namespace effects_detail;
  if (!HasPixels(picture, width, height) || mask == nullptr) return;
  if (!EmbossParametersValid(azimuth, elevation, scale, depth)) return;
  const EmbossShade shade = MakeEmbossShade(azimuth, elevation, scale, depth, squared);
  const int w = width;
  const int h = height;
  const size_t stride = static_cast<size_t>(w) * 3;
  auto P = [&](int r, int c) { return picture + r * stride + static_cast<size_t>(c) * 3; };
  struct Scratch {
    explicit Scratch(int w)
        : nx(static_cast<size_t>(w)), ny(static_cast<size_t>(w)), delta(static_cast<size_t>(w)),
          flat(static_cast<size_t>(w) / kBlock + 1) {}
    std::vector<int16_t> nx;
    std::vector<int16_t> ny;
    std::vector<int> delta;
    std::vector<uint8_t> flat;
  };
  auto lightRow = [&](int i, Scratch& t) {
    const uint8_t* above = mask + static_cast<size_t>((i - 1 + h) % h) * w;
    const uint8_t* here = mask + static_cast<size_t>(i) * w;
    const uint8_t* below = mask + static_cast<size_t>((i + 1) % h) * w;
    RowDeltas(above, here, below, w, shade, t.nx, t.ny, t.delta, t.flat);
    const int row = h - 1 - i;
    const bool copiesRows = i == 1 || (i == h - 1 && h >= 2);
    if (!copiesRows) {
      for (int j0 = 0, b = 0; j0 < w; j0 += kBlock, ++b) {
        if (t.flat[b]) continue;
        for (int j = j0; j < std::min(w, j0 + kBlock); ++j)
          if (t.delta[j] != 0) ApplyDelta(P(row, j), t.delta[j]);
      }
      if (w >= 2) {
        std::memcpy(P(row, 0), P(row, 1), 3);
        std::memcpy(P(row, w - 1), P(row, w - 2), 3);
      }
      return;
    }
    for (int j = 0; j < w; ++j) {
      if (t.delta[j] != 0) ApplyDelta(P(row, j), t.delta[j]);
      if (j == 1) std::memcpy(P(row, 0), P(row, 1), 3);
      if (j == w - 1 && w >= 2) std::memcpy(P(row, w - 1), P(row, w - 2), 3);
      if (i == 1) std::memcpy(P(h - 1, j), P(h - 2, j), 3);
      if (i == h - 1) std::memcpy(P(0, j), P(1, j), 3);
    }
  };
  // Mask rows 2 .. h-2 change only their own picture row: they run in bands, in any
  // order. Rows 0 and 1 (picture rows h-1 and h-2, the second copying into the first)
  // and then row h-1 (copying picture row 1 into row 0) follow in the plain loop's order.
  const int middle = std::max(0, h - 3);
  ForEachRowBand(middle, stride, [&](int first, int end) {
    Scratch t(w);
    for (int i = 2 + first; i < 2 + end; ++i) lightRow(i, t);
  });
  Scratch t(w);
  lightRow(0, t);
  if (h >= 2) lightRow(1, t);
  if (h >= 3) lightRow(h - 1, t);
}

void Buttonize(uint8_t* picture, int width, int height) {
  if (!effects_detail::HasPixels(picture, width, height)) return;
  std::vector<uint8_t> mask(effects_detail::PixelCount(width, height), 0);
  GaussianBlur8UniformRows(mask.data(), width, height, 1.6);
  EmbossLight(picture, mask.data(), width, height, 45, 30, 255, 75, false);
}

}  // namespace quillon
