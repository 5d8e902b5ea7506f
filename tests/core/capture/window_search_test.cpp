// SPDX-License-Identifier: MIT
#include "capture/window_search.h"

#include <gtest/gtest.h>

#include "support/fake_window_tree.h"

namespace quillon {
namespace {

using test::FakeWindowTree;

constexpr uint64_t kOverlay = 99;

// A dialog (its rectangle includes the caption) over an editor, with a
// button, a hidden panel over the button, and a group holding a check box.
FakeWindowTree Desktop() {
  FakeWindowTree t;
  t.top = {{kOverlay, {0, 0, 800, 600}, true},
           {0, {0, 0, 800, 600}, true},
           {10, {100, 100, 400, 300}, true},
           {11, {50, 50, 700, 500}, false},
           {20, {0, 0, 800, 560}, true}};
  t.children[10] = {{12, {120, 240, 200, 270}, false},
                    {13, {120, 240, 200, 270}, true},
                    {14, {220, 140, 390, 230}, true}};
  t.children[14] = {{15, {230, 150, 300, 170}, true}};
  t.children[20] = {{21, {0, 0, 800, 30}, true}};
  return t;
}

TEST(WindowSearch, PicksTheDeepestShownWindowUnderThePointer) {
  FakeWindowTree tree = Desktop();
  struct Case {
    Point p;
    uint64_t expected;
  } cases[] = {
      {{150, 110}, 10},  // the dialog's caption: the dialog
      {{130, 250}, 13},  // the button; the hidden panel above it is passed over
      {{250, 160}, 15},  // a check box inside a group inside the dialog
      {{380, 220}, 14},  // the group where none of its children is
      {{600, 20}, 21},   // the editor's tool bar
      {{600, 400}, 20},  // the hidden window above the editor does not count
      {{399, 299}, 10},  // right and bottom exclusive ...
      {{400, 300}, 20},  // ... so here the editor is hit
  };
  for (const Case& c : cases) {
    std::optional<WindowNode> hit = FindWindowAt(tree, c.p, kOverlay);
    ASSERT_TRUE(hit) << c.p.x << "," << c.p.y;
    EXPECT_EQ(hit->id, c.expected) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(FindWindowAt(tree, {150, 110}, kOverlay)->rect, (Rect{100, 100, 400, 300}));
}

TEST(WindowSearch, FindsNothingWhereNoWindowIsShown) {
  FakeWindowTree tree = Desktop();
  EXPECT_FALSE(FindWindowAt(tree, {500, 580}, kOverlay));
  tree.top.clear();
  EXPECT_FALSE(FindWindowAt(tree, {10, 10}, kOverlay));
}

}  // namespace
}  // namespace quillon
