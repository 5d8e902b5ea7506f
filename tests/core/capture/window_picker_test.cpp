// SPDX-License-Identifier: MIT
#include "capture/window_picker.h"

#include <gtest/gtest.h>

#include "support/fake_window_tree.h"

namespace quillon {
namespace {

// A framed program window (its client lies below a title bar) with a native
// child window (a video, say) inside its panel, and the desktop behind it.
test::FakeWindowTree Desktop() {
  test::FakeWindowTree t;
  t.top = {{10, {100, 100, 500, 400}, true, {101, 120, 499, 399}, 42},
           {20, {0, 0, 1000, 800}, true, {0, 0, 1000, 800}, 7}};
  t.children[10] = {{11, {300, 300, 340, 330}, true}};
  return t;
}

// What the accessibility tree knows about program 10: a panel with a button.
std::optional<AccessibleControl> Tree(const CWindowPicker::Query& q) {
  if (q.window.id != 10) return std::nullopt;
  if (Rect{150, 200, 230, 230}.Contains(q.point)) return AccessibleControl{{150, 200, 230, 230}, true};
  if (Rect{120, 180, 480, 390}.Contains(q.point)) return AccessibleControl{{120, 180, 480, 390}, false};
  return std::nullopt;
}

CWindowPicker Picker(bool accessible) {
  test::FakeWindowTree live = Desktop();
  return CWindowPicker(CFrozenWindowTree::Freeze(live), accessible);
}

TEST(WindowPicker, WithoutTheAccessibilityTreeItPicksWindowsAndAsksNothing) {
  CWindowPicker picker = Picker(false);
  EXPECT_FALSE(picker.Highlight());
  EXPECT_TRUE(picker.MovePointer({160, 210}));
  EXPECT_EQ(picker.Highlight(), (Rect{100, 100, 500, 400}));
  EXPECT_FALSE(picker.TakeQuery());
  EXPECT_TRUE(picker.MovePointer({310, 310}));
  EXPECT_EQ(picker.Highlight(), (Rect{300, 300, 340, 330}));
  EXPECT_FALSE(picker.MovePointer({2000, 2000}));  // over nothing: nothing changes
  EXPECT_EQ(picker.Highlight(), (Rect{300, 300, 340, 330}));
}

TEST(WindowPicker, TheControlTheTreeNamesIsHighlightedOnceItAnswers) {
  CWindowPicker picker = Picker(true);
  EXPECT_TRUE(picker.MovePointer({160, 210}));
  EXPECT_EQ(picker.Highlight(), (Rect{100, 100, 500, 400}));  // until the answer is in
  std::optional<CWindowPicker::Query> q = picker.TakeQuery();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->window.pid, 42u);
  EXPECT_EQ(q->window.client, (Rect{101, 120, 499, 399}));
  EXPECT_FALSE(picker.TakeQuery());  // sent once
  EXPECT_TRUE(picker.Answer(*q, Tree(*q)));
  EXPECT_EQ(picker.Highlight(), (Rect{150, 200, 230, 230}));

  // The button has no parts: anywhere on it is answered without asking.
  EXPECT_FALSE(picker.MovePointer({200, 220}));
  EXPECT_FALSE(picker.TakeQuery());
}

TEST(WindowPicker, APanelStaysHighlightedWhileTheTreeIsAskedAgain) {
  CWindowPicker picker = Picker(true);
  picker.MovePointer({400, 250});
  std::optional<CWindowPicker::Query> q = picker.TakeQuery();
  picker.Answer(*q, Tree(*q));
  EXPECT_EQ(picker.Highlight(), (Rect{120, 180, 480, 390}));
  EXPECT_FALSE(picker.MovePointer({410, 260}));  // no flicker back to the window
  q = picker.TakeQuery();
  ASSERT_TRUE(q);
  EXPECT_FALSE(picker.Answer(*q, Tree(*q)));
  EXPECT_EQ(picker.Highlight(), (Rect{120, 180, 480, 390}));
}

TEST(WindowPicker, AnAnswerThePointerLeftBehindOnlyTeachesTheCache) {
  CWindowPicker picker = Picker(true);
  picker.MovePointer({160, 210});
  const CWindowPicker::Query old = *picker.TakeQuery();
  picker.MovePointer({50, 50});  // onto the desktop behind
  const CWindowPicker::Query now = *picker.TakeQuery();
  EXPECT_FALSE(picker.Answer(old, Tree(old)));
  EXPECT_EQ(picker.Highlight(), (Rect{0, 0, 1000, 800}));
  EXPECT_FALSE(picker.Answer(now, Tree(now)));  // nothing deeper: the window stays
  EXPECT_TRUE(picker.MovePointer({152, 202}));
  EXPECT_FALSE(picker.TakeQuery());
  EXPECT_EQ(picker.Highlight(), (Rect{150, 200, 230, 230}));
}

TEST(WindowPicker, AChildWindowInsideTheControlAndAControlPastItsWindow) {
  CWindowPicker picker = Picker(true);
  picker.MovePointer({310, 310});
  CWindowPicker::Query q = *picker.TakeQuery();
  picker.Answer(q, Tree(q));
  EXPECT_EQ(picker.Highlight(), (Rect{300, 300, 340, 330}));  // the window is deeper

  picker.MovePointer({450, 380});
  q = *picker.TakeQuery();
  picker.Answer(q, AccessibleControl{{420, 350, 650, 600}, true});
  EXPECT_EQ(picker.Highlight(), (Rect{420, 350, 500, 400}));
}

}  // namespace
}  // namespace quillon
