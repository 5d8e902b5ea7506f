// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace quillon {

// The largest picture the program takes from a file, the screen or a setting:
// 2^28 pixels (16384 x 16384). Anything larger is refused before allocating.
inline constexpr uint64_t kMaxImagePixels = uint64_t{1} << 28;

// Bytes of a w x h picture with `channels` bytes per pixel, or 0 when w or h is
// not positive or the picture is larger than kMaxImagePixels.
constexpr size_t ImageBytes(int64_t w, int64_t h, int channels) {
  if (w <= 0 || h <= 0 || channels <= 0) return 0;
  if (static_cast<uint64_t>(w) > kMaxImagePixels || static_cast<uint64_t>(h) > kMaxImagePixels)
    return 0;
  uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  if (pixels > kMaxImagePixels) return 0;
  return static_cast<size_t>(pixels * static_cast<uint64_t>(channels));
}

struct PixelBlockFree {
  void operator()(uint8_t* block) const { std::free(block); }
};

// An owned block of bytes (the pixels a reader hands over).
using PixelBlock = std::unique_ptr<uint8_t[], PixelBlockFree>;

// Asks the system to back a large block with huge pages where it can: a 4K picture
// then costs a dozen page faults instead of six thousand. Small blocks are left alone.
void AdviseLargeBlock(uint8_t* block, size_t bytes);

// Allocates a zero-filled block; throws std::bad_alloc when memory is short.
// A large block comes zeroed from the system and costs no memory until its
// pages are written, so a picture whose data end early is never zero-filled first.
inline PixelBlock AllocatePixels(size_t bytes) {
  void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (!block) throw std::bad_alloc();
  AdviseLargeBlock(static_cast<uint8_t*>(block), bytes);
  return PixelBlock(static_cast<uint8_t*>(block));
}

// Allocates a block whose every byte the caller writes before reading it.
inline PixelBlock AllocateUninitialisedPixels(size_t bytes) {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (!block) throw std::bad_alloc();
  AdviseLargeBlock(static_cast<uint8_t*>(block), bytes);
  return PixelBlock(static_cast<uint8_t*>(block));
}

// A picture in the program's one pixel layout: width x height x 3 bytes, R, G, B,
// rows top-down, no padding. An empty buffer (no pixels) means no picture.
struct RgbBuffer {
  int width = 0;
  int height = 0;
  PixelBlock pixels;

  // A zero-filled picture; throws std::bad_alloc when the size is not positive,
  // too large, or memory is short.
  static RgbBuffer Allocate(int w, int h) {
    size_t bytes = ImageBytes(w, h, 3);
    if (bytes == 0) throw std::bad_alloc();
    return RgbBuffer{w, h, AllocatePixels(bytes)};
  }

  // The same without clearing the bytes, for a picture that is written in full next.
  static RgbBuffer AllocateForOverwrite(int w, int h) {
    size_t bytes = ImageBytes(w, h, 3);
    if (bytes == 0) throw std::bad_alloc();
    return RgbBuffer{w, h, AllocateUninitialisedPixels(bytes)};
  }

  bool empty() const { return !pixels; }
  explicit operator bool() const { return static_cast<bool>(pixels); }
  size_t size() const { return empty() ? 0 : static_cast<size_t>(width) * height * 3; }
  uint8_t* data() { return pixels.get(); }
  const uint8_t* data() const { return pixels.get(); }
  uint8_t* row(int y) { return pixels.get() + static_cast<size_t>(y) * width * 3; }
  const uint8_t* row(int y) const { return pixels.get() + static_cast<size_t>(y) * width * 3; }
};

// One palette index per pixel, rows top-down, no padding.
struct IndexBuffer {
  int width = 0;
  int height = 0;
  PixelBlock indices;

  static IndexBuffer Allocate(int w, int h) {
    size_t bytes = ImageBytes(w, h, 1);
    if (bytes == 0) throw std::bad_alloc();
    return IndexBuffer{w, h, AllocatePixels(bytes)};
  }
  bool empty() const { return !indices; }
  uint8_t* data() { return indices.get(); }
  const uint8_t* data() const { return indices.get(); }
};

// Up to 256 palette entries of 4 bytes each: B, G, R, 0.
using Palette256 = std::array<uint8_t, 256 * 4>;

}  // namespace quillon
