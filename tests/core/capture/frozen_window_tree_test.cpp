// SPDX-License-Identifier: MIT
#include "capture/frozen_window_tree.h"

#include <gtest/gtest.h>

#include "capture/window_search.h"
#include "support/fake_window_tree.h"

namespace quillon {
namespace {

// The live desktop, which can change after it was read.
using LiveTree = test::FakeWindowTree;

// Two programs: a dialog with a group holding a check box, an editor with a
// tool bar; a hidden window whose children are never read.
LiveTree Desktop() {
  LiveTree t;
  t.top = {{10, {100, 100, 400, 300}, true},
           {11, {50, 50, 700, 500}, false},
           {20, {0, 0, 800, 560}, true}};
  t.children[10] = {{13, {120, 240, 200, 270}, true}, {14, {220, 140, 390, 230}, true}};
  t.children[14] = {{15, {230, 150, 300, 170}, true}};
  t.children[11] = {{16, {60, 60, 90, 90}, true}};
  t.children[20] = {{21, {0, 0, 800, 30}, true}};
  return t;
}

TEST(FrozenWindowTree, AnswersAsTheDesktopDidWhenItWasRead) {
  LiveTree live = Desktop();
  CFrozenWindowTree frozen = CFrozenWindowTree::Freeze(live);
  // One question per level of the tree, none for the hidden window's children.
  EXPECT_EQ(live.batches, 3);
  EXPECT_EQ(frozen.size(), 7u);
  const Point points[] = {{150, 110}, {130, 250}, {250, 160}, {380, 220}, {600, 20}, {600, 400}};
  for (Point p : points) EXPECT_EQ(FindWindowAt(frozen, p, 0)->id, FindWindowAt(live, p, 0)->id);

  // What is mapped or moved afterwards (the overlay and its frame) is never
  // found on the frozen desktop.
  live.top.insert(live.top.begin(), WindowNode{99, {0, 0, 800, 600}, true});
  live.children[20].push_back({22, {0, 500, 800, 560}, true});
  EXPECT_EQ(FindWindowAt(live, {600, 400}, 0)->id, 99u);
  EXPECT_EQ(FindWindowAt(frozen, {600, 400}, 0)->id, 20u);
  EXPECT_EQ(FindWindowAt(frozen, {600, 520}, 0)->id, 20u);
}

TEST(FrozenWindowTree, KnowsTheTopLevelWindowOfEveryWindowItRead) {
  LiveTree live = Desktop();
  CFrozenWindowTree frozen = CFrozenWindowTree::Freeze(live);
  const std::pair<uint64_t, uint64_t> cases[] = {{15, 10}, {14, 10}, {10, 10}, {21, 20},
                                                 {11, 11}, {16, 0},  {77, 0}};
  for (auto [window, top] : cases) EXPECT_EQ(frozen.TopLevelOf(window), top) << window;
}

TEST(FrozenWindowTree, ACycleOrAWindowListedTwiceIsReadOnce) {
  LiveTree live;
  live.top = {{1, {0, 0, 100, 100}, true}, {1, {0, 0, 100, 100}, true}};
  live.children[1] = {{2, {0, 0, 50, 50}, true}};
  live.children[2] = {{1, {0, 0, 100, 100}, true}, {3, {0, 0, 10, 10}, true}};
  CFrozenWindowTree frozen = CFrozenWindowTree::Freeze(live);
  EXPECT_EQ(frozen.ChildWindows(2).size(), 1u);
  EXPECT_EQ(FindWindowAt(frozen, {5, 5}, 0)->id, 3u);
  EXPECT_EQ(frozen.TopLevelOf(3), 1u);
}

TEST(FrozenWindowTree, ADeepChainStopsAtTheDepthLimit) {
  LiveTree live;
  live.top = {{1, {0, 0, 100, 100}, true}};
  for (uint64_t id = 1; id < 100; ++id) live.children[id] = {{id + 1, {0, 0, 100, 100}, true}};
  CFrozenWindowTree frozen = CFrozenWindowTree::Freeze(live);
  EXPECT_EQ(live.batches, CFrozenWindowTree::kMaxDepth);
  EXPECT_EQ(frozen.size(), static_cast<size_t>(CFrozenWindowTree::kMaxDepth) + 1);
}

}  // namespace
}  // namespace quillon
