// SPDX-License-Identifier: MIT
#include "text/text_strips.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// A plane of one grey level with blocks of another: stand-ins for words (a
// stroke in every third column, as letters have) or rules (solid).
struct Block {
  Rect box;
  uint8_t level;
  bool solid = false;
};
GreyPlane Plane(int w, int h, uint8_t ground, const std::vector<Block>& blocks) {
  GreyPlane plane{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, ground)};
  for (const Block& b : blocks)
    for (int y = b.box.top; y < b.box.bottom; ++y)
      for (int x = b.box.left; x < b.box.right; ++x)
        if (b.solid || (x - b.box.left) % 3 == 0 || x + 1 == b.box.right)
          plane.levels[static_cast<size_t>(y) * w + x] = b.level;
  return plane;
}

std::vector<Rect> Boxes(const std::vector<TextStrip>& strips) {
  std::vector<Rect> boxes;
  for (const TextStrip& s : strips) boxes.push_back(s.box);
  return boxes;
}

TEST(TextStripsTest, CutsLinesColumnsAndPanelsApart) {
  struct Case {
    const char* what;
    std::vector<Block> blocks;
    std::vector<Rect> strips;
  };
  const Case cases[] = {
      {"two lines, words 3 pixels apart",
       {{{10, 10, 40, 22}, 0}, {{43, 10, 80, 22}, 0}, {{10, 30, 60, 42}, 0}},
       {{9, 9, 81, 23}, {9, 29, 61, 43}}},
      {"two columns side by side",
       {{{10, 10, 60, 22}, 0}, {{120, 12, 180, 24}, 0}},
       {{9, 9, 61, 23}, {119, 11, 181, 25}}},
      {"an i's dot joins its line",
       {{{10, 10, 14, 12}, 0}, {{10, 14, 60, 26}, 0}},
       {{9, 9, 61, 27}}},
      {"a full-width rule and a separator keep nothing apart nor together",
       {{{0, 5, 200, 6}, 128, true}, {{100, 6, 101, 100}, 128, true}, {{10, 20, 60, 32}, 0},
        {{10, 50, 60, 62}, 0}, {{120, 20, 180, 32}, 0}},
       {{9, 19, 61, 33}, {119, 19, 181, 33}, {9, 49, 61, 63}}},
      {"nothing to read", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Boxes(FindTextStrips(Plane(200, 100, 255, c.blocks))), c.strips) << c.what;
}

TEST(TextStripsTest, DarkGroundsAreMarkedForInversion) {
  const std::vector<TextStrip> strips =
      FindTextStrips(Plane(100, 40, 30, {{{10, 10, 60, 22}, 220}}));
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_TRUE(strips[0].dark);
  EXPECT_EQ(strips[0].ground, 255 - 30);
}

TEST(TextStripsTest, GreyIsTheLuma) {
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  EXPECT_EQ(GreyOf(rgb, 2, 2).levels, (std::vector<uint8_t>{76, 150, 29, 18}));
}

}  // namespace
}  // namespace quillon
