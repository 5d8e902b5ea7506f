// SPDX-License-Identifier: MIT
#include "codecs/colour_octree.h"

namespace quillon {

namespace {

// Spreads bits 7..3 of a channel to bits 14, 11, 8, 5, 2 of the leaf index.
constexpr std::array<uint16_t, 256> MakeSpread() {
  std::array<uint16_t, 256> t{};
  for (int v = 0; v < 256; ++v) {
    uint16_t s = 0;
    // Bit 3 + k moves to bit 3k + 2: 136 has bits 7 and 3 set, so it becomes 16384 + 4 = 16388.
    for (int k = 0; k < 5; ++k)
      if (v & (1 << (3 + k))) s = static_cast<uint16_t>(s | (1 << (3 * k + 2)));
    t[v] = s;
  }
  return t;
}
constexpr std::array<uint16_t, 256> kSpread = MakeSpread();

}  // namespace

uint32_t OctreeLeafIndex(uint8_t r, uint8_t g, uint8_t b) {
  // The shifts put green and blue just below red in each group of three. Pure red gives 18724,
  // which is child 4 at every level.
  return kSpread[r] | (kSpread[g] >> 1) | (kSpread[b] >> 2);
}

ColourOctree::ColourOctree() {
  size_t nodes = 1;
  for (auto& level : m_levels) {
    level.resize(nodes);
    nodes *= 8;
  }
}

void ColourOctree::Count(const uint8_t* rgb, size_t pixels) {
  std::vector<Node>& leaves = m_levels[kLevels - 1];
  for (size_t i = 0; i < pixels; ++i, rgb += 3) {
    Node& leaf = leaves[OctreeLeafIndex(rgb[0], rgb[1], rgb[2])];
    leaf.red += rgb[0];
    leaf.green += rgb[1];
    leaf.blue += rgb[2];
    ++leaf.count;
  }
  // Slot 0 stays unused so that the children of slot i are 2i and 2i + 1.
  m_heap.assign(leaves.size() + 1, HeapEntry{0, 0});
  m_size = 0;
  for (uint32_t index = 0; index < leaves.size(); ++index) {
    Node& leaf = leaves[index];
    if (leaf.count == 0) continue;
    m_heap[++m_size] = HeapEntry{kLevels - 1, static_cast<uint16_t>(index)};
    leaf.weight = leaf.count;
    uint32_t child = index;
    // Each ancestor's weight covers all pixels below it, so no parent is lighter than its child.
    // Weights are added to, not reset, so a tree should be counted once.
    for (int level = kLevels - 2; level >= 0; --level) {
      Node& parent = m_levels[level][child >> 3];
      parent.weight += leaf.count;
      parent.children = static_cast<uint8_t>(parent.children | (1u << (child & 7)));
      child >>= 3;
    }
  }
  for (size_t i = m_size; i >= 1; --i) SiftDown(i);
}

// Moves the entry at i down past lighter children, shifting them up and writing it once at the
// end. The heap is a min-heap, with the lightest node at slot 1.
void ColourOctree::SiftDown(size_t i) {
  const HeapEntry moving = m_heap[i];
  const uint32_t weight = At(moving).weight;
  while (i <= m_size / 2) {
    size_t child = 2 * i;
    if (child < m_size && At(m_heap[child + 1]).weight < At(m_heap[child]).weight) ++child;
    if (At(m_heap[child]).weight >= weight) break;
    m_heap[i] = m_heap[child];
    i = child;
  }
  m_heap[i] = moving;
}

void ColourOctree::Reduce(int colours) {
  while (m_size > static_cast<size_t>(colours)) {
    const HeapEntry top = m_heap[1];
    // Only the root can be its own parent, and it is never the lightest while
    // other nodes remain; stop rather than merge it into itself.
    if (top.level == 0) break;
    const HeapEntry parentEntry{static_cast<uint8_t>(top.level - 1),
                                static_cast<uint16_t>(top.index >> 3)};
    Node& node = At(top);
    Node& parent = At(parentEntry);
    // A nonzero count means the parent already has a heap entry, so the child's slot is dropped
    // and the heap shrinks. Otherwise the parent takes the slot and the size stays. With sibling
    // leaves of 3 and 5 pixels and a target of 1, the first merge replaces the 3 with their parent
    // of weight 8, and the second merges the 5 and leaves one entry.
    if (parent.count != 0) {
      m_heap[1] = m_heap[m_size--];
    } else {
      m_heap[1] = parentEntry;
    }
    parent.count += node.count;
    parent.red += node.red;
    parent.green += node.green;
    parent.blue += node.blue;
    // The merged node keeps its sums, so its bit must be cleared or Walk would output its colours
    // a second time.
    parent.children = static_cast<uint8_t>(parent.children & ~(1u << (top.index & 7)));
    SiftDown(1);
  }
}

void ColourOctree::Walk(int level, uint32_t index, OctreePalette& out) const {
  const Node& node = m_levels[level][index];
  if (level + 1 < kLevels) {
    for (int child = 7; child >= 0; --child)
      if (node.children & (1u << child)) Walk(level + 1, index * 8 + child, out);
  }
  // A partly merged node has colours of its own besides its remaining children, so inner nodes are
  // checked too. Colours past 256 are dropped.
  if (node.count != 0 && out.size < 256) {
    // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
    const uint64_t half = node.count / 2;
    out.red[out.size] = static_cast<uint8_t>((node.red + half) / node.count);
    out.green[out.size] = static_cast<uint8_t>((node.green + half) / node.count);
    out.blue[out.size] = static_cast<uint8_t>((node.blue + half) / node.count);
    ++out.size;
  }
}

OctreePalette ColourOctree::Palette() const {
  OctreePalette out;
  Walk(0, 0, out);
  return out;
}

}  // namespace quillon
