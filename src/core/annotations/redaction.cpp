// SPDX-License-Identifier: MIT
#include "annotations/redaction.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// Each step can be undone on 32 bits (a shifted xor, a product with an odd constant), so two
// different inputs never give the same result; 0 stays 0.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

}  // namespace

int PixelateBlockSide(int w, int h) {
  const int shorter = std::max(1, std::min(w, h));
  // The quarter is rounded up: a shorter side of 50 gives 13, while 20 gives 5 and is raised to
  // the minimum of 8.
  return std::max(kMinPixelateBlock, (shorter + 3) / 4);
}

// Rounding down keeps blocks at least `side` long: 100 pixels at side 13 make 7 blocks of 14 or
// 15. A length shorter than `side` stays one block.
int BlockCount(int length, int side) { return std::max(1, length / std::max(1, side)); }

BlockRange BlockPart(int length, int n, int i) {
  // A part ends where the same formula starts the next, so parts leave no gap or overlap and the
  // last ends exactly at `length`. The product is 64-bit so that it cannot overflow; n must not be
  // 0.
  const auto at = [&](int k) { return static_cast<int>(int64_t{length} * k / n); };
  return BlockRange{at(i), at(i + 1)};
}

int BlockNoise(uint32_t seed, int bx, int by, int k) {
  uint32_t h = Mix(seed ^ 0x9e3779b9U);
  h = Mix(h ^ static_cast<uint32_t>(bx));
  h = Mix(h ^ static_cast<uint32_t>(by) * 0x85ebca6bU);
  h = Mix(h ^ static_cast<uint32_t>(k) * 0xc2b2ae35U);
  // The remainder runs from 0 to 48; it becomes an int before the subtraction, which shifts it to
  // -24..24.
  return static_cast<int>(h % (2 * kPixelateNoise + 1)) - kPixelateNoise;
}

void FillRedaction(uint8_t* picture, int width, const Rect& box, const Rect& clip,
                   const uint8_t colour[3]) {
  const Rect r = IntersectRect(box, clip);
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = picture + (static_cast<size_t>(y) * width + r.left) * 3;
    for (int x = r.left; x < r.right; ++x, p += 3) std::memcpy(p, colour, 3);
  }
}

// Blocks are laid out from `box`, not `clip`, and averaged from `base`, not `picture`. Redrawing
// through a smaller clip therefore gives a block the same edges, indices, noise and colour as a
// full draw.
void PixelateRedaction(uint8_t* picture, const uint8_t* base, int width, const Rect& box,
                       const Rect& clip, uint32_t seed) {
  if (box.IsEmpty() || IntersectRect(box, clip).IsEmpty()) return;
  const int side = PixelateBlockSide(box.Width(), box.Height());
  const int nx = BlockCount(box.Width(), side);
  const int ny = BlockCount(box.Height(), side);
  for (int by = 0; by < ny; ++by) {
    const BlockRange rows = BlockPart(box.Height(), ny, by);
    for (int bx = 0; bx < nx; ++bx) {
      const BlockRange cols = BlockPart(box.Width(), nx, bx);
      const Rect block{box.left + cols.start, box.top + rows.start, box.left + cols.end,
                       box.top + rows.end};
      const Rect shown = IntersectRect(block, clip);
      if (shown.IsEmpty()) continue;
      // The whole block's average, also where only part of it is redrawn.
      uint64_t sum[3] = {0, 0, 0};
      for (int y = block.top; y < block.bottom; ++y) {
        const uint8_t* p = base + (static_cast<size_t>(y) * width + block.left) * 3;
        for (int x = block.left; x < block.right; ++x, p += 3)
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
      }
      const uint64_t count = static_cast<uint64_t>(block.Width()) * block.Height();
      uint8_t colour[3];
      for (int k = 0; k < 3; ++k) {
        // Adding half the count rounds to the nearest: a sum of 1050 over 100 pixels gives 11, not
        // 10.
        const int average = static_cast<int>((sum[k] + count / 2) / count);
        colour[k] = static_cast<uint8_t>(std::clamp(average + BlockNoise(seed, bx, by, k), 0, 255));
      }
      FillRedaction(picture, width, shown, shown, colour);
    }
  }
}

}  // namespace quillon
