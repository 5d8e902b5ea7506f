// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace quillon {

// A pixelated redaction's blocks are never smaller than this, nor smaller than
// a quarter of the region's shorter side: a few blocks across a line of text
// leave nothing of its letters to rebuild.
inline constexpr int kMinPixelateBlock = 8;
// Each block's average moves by up to this much per channel, so a guessed text
// pixelated the same way does not match the blocks exactly.
inline constexpr int kPixelateNoise = 24;

// The side a pixelated block aims at for a region of w x h pixels.
int PixelateBlockSide(int w, int h);

// The i-th of n nearly equal parts of length `length`: [start, end).
struct BlockRange {
  int start;
  int end;
};
BlockRange BlockPart(int length, int n, int i);
// How many blocks fit along `length`: each at least `side` long, at least one.
int BlockCount(int length, int side);

// The noise of block (bx, by) for channel k: a fixed function of the seed, in
// -kPixelateNoise..kPixelateNoise.
int BlockNoise(uint32_t seed, int bx, int by, int k);

// Fills `box` (inside the picture) with one colour, only inside clip.
void FillRedaction(uint8_t* picture, int width, const Rect& box, const Rect& clip,
                   const uint8_t colour[3]);

// Pixelates `box` (inside the picture): every block takes the average of the
// block's pixels in `base` (the picture below every annotation) plus its noise,
// clamped to 0..255; only pixels inside clip are written. Nothing of a block's
// pixels but its average reaches the picture.
void PixelateRedaction(uint8_t* picture, const uint8_t* base, int width, const Rect& box,
                       const Rect& clip, uint32_t seed);

}  // namespace quillon
