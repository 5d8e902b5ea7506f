// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// The palette a colour octree settles on: `size` entries of R, G, B.
struct OctreePalette {
  int size = 0;
  std::array<uint8_t, 256> red{};
  std::array<uint8_t, 256> green{};
  std::array<uint8_t, 256> blue{};
};

// The 15-bit cell of a colour: bits 7..3 of each channel interleaved, red
// highest, so each group of three bits picks the child of one tree level.
uint32_t OctreeLeafIndex(uint8_t r, uint8_t g, uint8_t b);

// Six levels of nodes (1, 8, ... 32768), the leaves being the 5-bit colour cells.
// Colours are counted into the leaves, the tree is pruned bottom-up lightest
// subtree first until at most N nodes hold colours, and the palette is read off
// depth first.
class ColourOctree {
 public:
  ColourOctree();

  // Adds every pixel of an RgbBuffer to its leaf, then builds the heap of the
  // occupied leaves ordered by weight.
  void Count(const uint8_t* rgb, size_t pixels);

  // Merges the lightest node into its parent until at most `colours` remain.
  void Reduce(int colours);

  // The colours left, in depth-first order from child 7 down, each the rounded
  // mean of its pixels.
  OctreePalette Palette() const;

 private:
  struct Node {
    // 64-bit sums: a large picture of one bright colour would overflow 32 bits.
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    uint32_t count = 0;
    uint32_t weight = 0;
    uint8_t children = 0;  // bit n set when child n is present
  };
  struct HeapEntry {
    uint8_t level;
    uint16_t index;
  };
  static constexpr int kLevels = 6;

  Node& At(HeapEntry e) { return m_levels[e.level][e.index]; }
  void SiftDown(size_t i);
  void Walk(int level, uint32_t index, OctreePalette& out) const;

  std::array<std::vector<Node>, kLevels> m_levels;
  std::vector<HeapEntry> m_heap;  // used from position 1
  size_t m_size = 0;
};

}  // namespace quillon
