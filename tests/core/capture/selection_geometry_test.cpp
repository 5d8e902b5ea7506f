// SPDX-License-Identifier: MIT
#include "capture/selection_geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

constexpr int kW = 320;
constexpr int kH = 200;

// Opens a selection at `first`, clicks, moves to `second`, clicks.
SelectionResult TwoClicks(Point first, Point second) {
  CRegionSelection s(first, kW, kH);
  EXPECT_FALSE(s.Confirm());
  s.MovePointer(second);
  EXPECT_TRUE(s.Confirm());
  return s.Finish();
}

TEST(RegionSelection, ClickMoveAndClickCutsTheRectangleFromTheFirstPixel) {
  const Bitmap frozen = test::RandomBitmap(kW, kH, 7);
  SelectionResult r = TwoClicks({30, 40}, {130, 90});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.selection, (Rect{30, 40, 130, 90}));
  const Bitmap cut = CutOut(frozen, r.clipped);
  ASSERT_EQ(cut.width, 100);
  ASSERT_EQ(cut.height, 50);
  for (int y = 0; y < cut.height; ++y)
    EXPECT_EQ(std::memcmp(cut.row(y), test::PixelAt(frozen, 30, 40 + y), cut.stride()), 0);
}

TEST(RegionSelection, AnyDirectionGivesTheSameNormalisedRectangle) {
  const Rect expected{30, 40, 130, 90};
  for (auto [a, b] : {std::pair<Point, Point>{{130, 90}, {30, 40}},
                      {{30, 90}, {130, 40}},
                      {{130, 40}, {30, 90}}}) {
    SelectionResult r = TwoClicks(a, b);
    EXPECT_EQ(r.selection, expected);
    EXPECT_EQ(r.clipped, expected);
  }
}

TEST(RegionSelection, PastTheEdgeIsClippedInThePictureOnly) {
  // The pointer cannot leave the screen, but a repeated rectangle can.
  SelectionResult r = FinishSelection({300, 150}, {400, 260}, kW, kH);
  EXPECT_EQ(r.selection, (Rect{300, 150, 400, 260}));
  EXPECT_EQ(r.clipped, (Rect{300, 150, kW, kH}));
  SelectionResult negative = FinishSelection({-10, -5}, {20, 30}, kW, kH);
  EXPECT_EQ(negative.selection, (Rect{-10, -5, 20, 30}));
  EXPECT_EQ(negative.clipped, (Rect{0, 0, 20, 30}));
}

TEST(RegionSelection, NoAreaCancels) {
  // Second corner back on the first, a second click without moving, a line,
  // and a rectangle entirely off the screen.
  CRegionSelection s({50, 60}, kW, kH);
  s.Confirm();
  s.MovePointer({90, 90});
  s.MovePointer({50, 60});
  s.Confirm();
  EXPECT_FALSE(s.Finish().ok());

  CRegionSelection still({50, 60}, kW, kH);
  still.Confirm();
  EXPECT_EQ(still.m_ptCurrent, (Point{50, 60}));
  EXPECT_FALSE(still.Finish().ok());

  EXPECT_FALSE(FinishSelection({10, 10}, {10, 80}, kW, kH).ok());
  EXPECT_FALSE(FinishSelection({400, 10}, {500, 80}, kW, kH).ok());
  EXPECT_FALSE(FinishSelection({-1, -1}, {-1, -1}, kW, kH).ok());
}

TEST(RegionSelection, ADoubleClickCountsAsTwoClicksButNeverCancels) {
  // Both clicks on one spot: the first corner is fixed, the selection goes on.
  CRegionSelection still({50, 60}, kW, kH);
  EXPECT_FALSE(still.Confirm());
  EXPECT_FALSE(still.ConfirmDoubleClick());
  EXPECT_TRUE(still.m_bAnchored);
  still.MovePointer({90, 80});
  EXPECT_TRUE(still.Confirm());
  EXPECT_EQ(still.Finish().selection, (Rect{50, 60, 90, 80}));

  // A double click as the first click (a second corner a few pixels away
  // finishes like any click), and as the very first action.
  CRegionSelection moved({50, 60}, kW, kH);
  moved.Confirm();
  moved.MovePointer({53, 62});
  EXPECT_TRUE(moved.ConfirmDoubleClick());
  EXPECT_EQ(moved.Finish().selection, (Rect{50, 60, 53, 62}));
  CRegionSelection first({10, 10}, kW, kH);
  EXPECT_FALSE(first.ConfirmDoubleClick());
  EXPECT_TRUE(first.m_bAnchored);
}

TEST(RegionSelection, ArrowKeysMoveOnePixelAndStopAtTheEdges) {
  struct Case {
    Point from;
    ArrowKey key;
    Point to;
  } cases[] = {
      {{5, 5}, ArrowKey::kLeft, {4, 5}},
      {{5, 5}, ArrowKey::kRight, {6, 5}},
      {{5, 5}, ArrowKey::kUp, {5, 4}},
      {{5, 5}, ArrowKey::kDown, {5, 6}},
      {{0, 5}, ArrowKey::kLeft, {0, 5}},
      {{5, 0}, ArrowKey::kUp, {5, 0}},
      {{kW - 1, 5}, ArrowKey::kRight, {kW - 1, 5}},
      {{5, kH - 1}, ArrowKey::kDown, {5, kH - 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(NudgePointer(c.from, c.key, kW, kH), c.to);
}

TEST(RegionSelection, ClampKeepsBothCornersOnThePictureEdgesIncluded) {
  CRegionSelection s({5, 5}, kW, kH);
  s.SetClamp(Rect{100, 50, 200, 150});
  EXPECT_EQ(s.m_ptAnchor, (Point{100, 50}));
  s.MovePointer({300, 10});
  EXPECT_EQ(s.m_ptAnchor, (Point{200, 50}));
  s.MovePointer({120, 60});
  s.Confirm();
  s.MovePointer({310, 199});
  EXPECT_EQ(s.m_ptCurrent, (Point{200, 150}));
  EXPECT_EQ(s.Finish().selection, (Rect{120, 60, 200, 150}));
}

TEST(RegionSelection, MovingRepaintsTheOldAndNewMarksOnly) {
  CRegionSelection s({100, 100}, kW, kH);
  EXPECT_EQ(s.MovePointer({110, 105}), (Rect{80, 80, 130, 125}));
  s.Confirm();
  // The rubber band from (110, 105) to (150, 120), grown by one pixel, joined
  // to the empty band at the first corner grown likewise.
  EXPECT_EQ(s.MovePointer({150, 120}), (Rect{109, 104, 151, 121}));
  s.ToggleMagnifier();
  EXPECT_EQ(s.MarkArea(), (Rect{89, 59, 211, 181}));
  // On a desktop of two monitors the magnifier stays on the corner's one,
  // and what is repainted goes with it.
  s.SetMonitors({{"a", {0, 0, 130, kH}, true, {}, 1}, {"b", {130, 0, kW, kH}, false, {}, 1}});
  EXPECT_EQ(s.Magnifier().frame, (Rect{130, 60, 250, 180}));
  EXPECT_EQ(s.MarkArea(), (Rect{109, 59, 251, 181}));
}

TEST(RegionSelection, PressDragAndReleaseSelectsWhereTheButtonLetsGo) {
  struct Case {
    std::vector<Point> held;  // where the pointer moves with the button down
    Point release;
    bool finished;
  };
  const Case cases[] = {
      {{{40, 30}, {90, 70}, {110, 70}}, {110, 70}, true},
      {{{140, 40}}, {10, 95}, true},                 // up and left of the press
      {{{12, 22}}, {13, 23}, false},                 // within 3 pixels: a click
      {{{60, 50}, {11, 21}}, {11, 21}, false},       // dragged, but let go near the press
      {{{10, 20}}, {13, 17}, false},                 // 3 pixels is still a click
      {{{10, 20}}, {14, 20}, true},                  // 4 is a drag
  };
  for (const Case& c : cases) {
    CRegionSelection s({10, 20}, kW, kH);
    EXPECT_FALSE(s.Press());
    for (Point p : c.held) s.MovePointer(p, true);
    EXPECT_EQ(s.Release(c.release), c.finished) << c.release.x << "," << c.release.y;
    if (c.finished) {
      EXPECT_EQ(s.Finish().selection, NormalizedRect({10, 20}, c.release));
      continue;
    }
    // The two clicks go on: the second corner follows, the next press ends it.
    EXPECT_TRUE(s.m_bAnchored);
    EXPECT_FALSE(s.IsDragging());
    s.MovePointer({200, 100});
    EXPECT_FALSE(s.Release({200, 100}));  // a release without its press
    EXPECT_TRUE(s.Press());
    EXPECT_EQ(s.Finish().selection, (Rect{10, 20, 200, 100}));
  }
}

TEST(RegionSelection, AMoveWithoutTheButtonEndsTheDrag) {
  CRegionSelection s({10, 20}, kW, kH);
  s.Press();
  s.MovePointer({80, 60}, true);
  EXPECT_TRUE(s.IsDragging());
  s.MovePointer({90, 70});
  EXPECT_FALSE(s.IsDragging());
  EXPECT_FALSE(s.Release({90, 70}));
}

TEST(RegionSelection, TheSizeShowsBesideTheBandWhileItIsDragged) {
  CRegionSelection s({30, 60}, kW, kH);
  s.SetSizeLabel(50, 16);
  s.Press();
  s.MovePointer({32, 61}, true);
  EXPECT_TRUE(s.SizeLabelBox().IsEmpty());  // not a drag yet
  const Rect plain = s.MarkArea();
  const Rect repainted = s.MovePointer({130, 110}, true);
  EXPECT_EQ(repainted, UnionRect(plain, s.MarkArea()));
  EXPECT_EQ(s.SizeText(), "100 \u00d7 50");
  // Above the band's top-left corner, inside when there is no room above,
  // and never past the screen's right edge.
  EXPECT_EQ(s.SizeLabelBox(), (Rect{30, 60 - kSizeLabelGap - 16, 80, 60 - kSizeLabelGap}));
  EXPECT_EQ(s.MarkArea(), UnionRect(InflatedRect(Rect{30, 60, 130, 110}, 1), s.SizeLabelBox()));
  CRegionSelection high({300, 5}, kW, kH);
  high.SetSizeLabel(50, 16);
  high.Press();
  high.MovePointer({310, 40}, true);
  EXPECT_EQ(high.SizeLabelBox(), (Rect{kW - 50, 5 + kSizeLabelGap, kW, 21 + kSizeLabelGap}));
  // Letting go hides it again.
  s.Release({31, 61});
  EXPECT_TRUE(s.SizeLabelBox().IsEmpty());
}

}  // namespace
}  // namespace quillon
