// SPDX-License-Identifier: MIT
#include "capture/overlay_marks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

// Checks the marks drawn over the frozen screen during a capture: the magnifier, the inverting pen
// for lines and frames, and the checkerboard shade of the window mode. Two of the magnifier tests
// only compare computed rectangles; the others paint through an OverlayCanvas and read the result
// from the bitmap beneath it. Backgrounds are mostly random pixels, so a mark in the wrong place
// shows up as a difference. The last test paints the marks over the whole screen and again part by
// part, and compares the two.
constexpr int kW = 203;
constexpr int kH = 157;

// Compares the three colour bytes, which lie in the order blue, green, red.
bool SamePixel(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

// The source reaches 20 pixels to each side of the corner, and the magnified picture is three
// times its size. For x = 190 the source is 203 - 170 = 33 pixels wide, so the picture narrows to
// 99 instead of 120.
TEST(Magnifier, SourceSquareNarrowsOnlyAtTheRightAndBottomEdges) {
  struct Case {
    Point corner;
    Rect source;
  } cases[] = {
      {{100, 80}, {80, 60, 120, 100}},
      {{190, 80}, {170, 60, kW, 100}},  // x + 20 past the width: w = W - x + 20
      {{100, 150}, {80, 130, 120, kH}},
      {{5, 3}, {-15, -17, 25, 23}},  // no correction at the left and top
  };
  for (const Case& c : cases) {
    MagnifierLayout m = LayoutMagnifier(c.corner, false, kW, kH);
    EXPECT_EQ(m.source, c.source);
    EXPECT_EQ(m.dest.Width(), 3 * c.source.Width());
    EXPECT_EQ(m.dest.Height(), 3 * c.source.Height());
  }
  // The flag alone shifts the picture by two pixels and the centre of the cross by one the other
  // way. With the flag set, the frame spans 60 pixels to each side of the corner, and the picture
  // starts one pixel inside it.
  MagnifierLayout first = LayoutMagnifier({100, 80}, false, kW, kH);
  MagnifierLayout second = LayoutMagnifier({100, 80}, true, kW, kH);
  EXPECT_EQ(first.dest, (Rect{39, 19, 159, 139}));
  EXPECT_EQ(second.dest, (Rect{41, 21, 161, 141}));
  EXPECT_EQ(first.crossCentre, (Point{100, 80}));
  EXPECT_EQ(second.crossCentre, (Point{99, 79}));
  EXPECT_EQ(second.frame, (Rect{40, 20, 160, 140}));
}

TEST(Magnifier, SlidesAlongInsideTheMonitorOfTheCorner) {
  // Two monitors side by side on a 400 x 157 desktop.
  const Rect left{0, 0, 200, kH};
  const Rect right{200, 0, 400, kH};
  // The usual frame runs from corner - 60 to corner + 60. For x = 205 that is 145 to 265, so it
  // must move 55 to the right to start at 200; for y = 150 it is 90 to 210, so it must move up 53
  // to end at 157.
  struct Case {
    Point corner;
    Rect monitor;
    int dx, dy;  // how far the magnifier moves from its usual place
  } cases[] = {
      {{100, 80}, left, 0, 0},      // room everywhere
      {{205, 80}, right, 55, 0},    // just past the edge between the monitors
      {{195, 80}, left, -55, 0},    // just before it
      {{100, 10}, left, 0, 50},     // the top edge
      {{300, 150}, right, 0, -53},  // the bottom edge
  };
  for (const Case& c : cases) {
    // Without a monitor the magnifier keeps its usual place, which gives the base the shifts are
    // measured from.
    const MagnifierLayout plain = LayoutMagnifier(c.corner, true, 400, kH);
    const MagnifierLayout m = LayoutMagnifier(c.corner, true, 400, kH, c.monitor);
    EXPECT_EQ(m.source, plain.source);  // it still shows the corner's surroundings
    EXPECT_EQ(m.frame.left - plain.frame.left, c.dx);
    EXPECT_EQ(m.frame.top - plain.frame.top, c.dy);
    EXPECT_EQ(m.dest.left - plain.dest.left, c.dx);
    EXPECT_EQ(m.crossCentre.y - plain.crossCentre.y, c.dy);
    EXPECT_GE(m.frame.left, c.monitor.left);
    EXPECT_LE(m.frame.right, c.monitor.right);
    // Its picture stays inside the frame, so inside the monitor too.
    EXPECT_EQ(IntersectRect(m.drawn, m.frame), m.drawn);
    // The full picture ends one pixel past the frame (161 against 160 for a corner at x = 100), so
    // the drawn part has to be cut short of it.
    EXPECT_LT(m.drawn.right, m.dest.right);
  }
  // A monitor smaller than the magnifier leaves it where it is.
  const Rect tiny{0, 0, 100, 100};
  EXPECT_EQ(LayoutMagnifier({50, 50}, false, 400, kH, tiny).frame,
            LayoutMagnifier({50, 50}, false, 400, kH).frame);
}

TEST(Magnifier, EverySourcePixelBecomesAThreeByThreeBlockAndOutsideIsBlack) {
  const Bitmap frozen = test::RandomBitmap(kW, kH, 3);
  Bitmap out = test::RandomBitmap(kW, kH, 4);
  OverlayCanvas canvas = OverlayCanvas::Of(out);
  // The three corners cover a source wholly on the screen, one narrowed at the right and bottom,
  // and one that starts at negative coordinates and so needs black.
  for (Point corner : {Point{100, 80}, Point{195, 150}, Point{4, 6}}) {
    const MagnifierLayout m = LayoutMagnifier(corner, true, kW, kH);
    DrawMagnified(canvas, frozen, m);
    const uint8_t black[3] = {0, 0, 0};
    // For the corner (4, 6) the picture starts at x = -55, so the loops are held to the bitmap
    // before any pixel is read.
    for (int y = std::max(m.dest.top, 0); y < std::min(m.dest.bottom, kH); ++y)
      for (int x = std::max(m.dest.left, 0); x < std::min(m.dest.right, kW); ++x) {
        // Each source pixel covers three columns: with the picture at 41 and the source at 80,
        // columns 41 to 43 show 80 and column 44 shows 81. x is not below the picture's left edge,
        // so the division rounds down.
        const int sx = m.source.left + (x - m.dest.left) / 3;
        const int sy = m.source.top + (y - m.dest.top) / 3;
        const bool inside = sx >= 0 && sy >= 0 && sx < kW && sy < kH;
        ASSERT_TRUE(
            SamePixel(test::PixelAt(out, x, y), inside ? test::PixelAt(frozen, sx, sy) : black))
            << x << "," << y;
      }
  }
}

TEST(OverlayPen, NotXorRedKeepsRedInvertsTheRestAndUndoesItself) {
  const Bitmap original = test::RandomBitmap(kW, kH, 5);
  Bitmap b = original;
  OverlayCanvas canvas = OverlayCanvas::Of(b);
  // The pen stores not(pen xor pixel). Red has 0xFF in the red byte, which leaves that byte alone,
  // and 0 in the others, which inverts them: (0x10, 0x20, 0x30) in B G R becomes (0xEF, 0xDF,
  // 0x30).
  DrawLine(canvas, {10, 20}, {50, 20}, kRed, PenMode::kNotXor);
  for (int x = 0; x < kW; ++x) {
    const uint8_t* o = test::PixelAt(original, x, 20);
    const uint8_t* p = test::PixelAt(b, x, 20);
    if (x >= 10 && x < 50) {  // the end point is not drawn
      EXPECT_EQ(p[0], static_cast<uint8_t>(~o[0]));
      EXPECT_EQ(p[1], static_cast<uint8_t>(~o[1]));
      EXPECT_EQ(p[2], o[2]);
    } else {
      EXPECT_TRUE(SamePixel(p, o)) << x;
    }
  }
  // Drawing the same line again inverts the same bytes back. This has to happen before the final
  // comparison, which covers the whole bitmap and not just the marks.
  DrawLine(canvas, {10, 20}, {50, 20}, kRed, PenMode::kNotXor);
  DrawFrame(canvas, Rect{30, 30, 90, 70}, kRed, PenMode::kNotXor);
  DrawFrame(canvas, Rect{30, 30, 90, 70}, kRed, PenMode::kNotXor);
  EXPECT_EQ(b.pixels, original.pixels);
}

TEST(OverlayPen, FrameTouchesExactlyTheOutlineOnce) {
  Bitmap b = test::RandomBitmap(40, 30, 1);
  // A black background gives fixed expected values, and the blue byte alone then tells an inverted
  // pixel from an untouched one.
  std::memset(b.pixels.data(), 0, b.pixels.size());
  OverlayCanvas canvas = OverlayCanvas::Of(b);
  DrawFrame(canvas, Rect{5, 4, 15, 12}, kRed, PenMode::kNotXor);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The right and bottom of the rectangle are exclusive, so the outline's last column is 14
      // and its last row is 11. The corners belong to two sides and are where a double inversion
      // would show.
      const bool outline =
          (x >= 5 && x <= 14 && (y == 4 || y == 11)) || (y >= 4 && y <= 11 && (x == 5 || x == 14));
      // not(red xor black) is (0, 0xFF, 0xFF) in B G R ... once; twice would be black.
      const uint8_t* p = test::PixelAt(b, x, y);
      EXPECT_EQ(p[0], outline ? 0xFF : 0) << x << "," << y;
    }
}

TEST(WindowMask, ShadesTheCheckerboardWithTheHighlightAlignedToTheScreen) {
  const Bitmap original = test::RandomBitmap(kW, kH, 9);
  Bitmap b = original;
  OverlayCanvas canvas = OverlayCanvas::Of(b);
  const ColorRef highlight = 0x00C08030;  // B 0xC0, G 0x80, R 0x30
  ShadeBand(canvas, Rect{11, 7, 60, 40}, highlight);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* o = test::PixelAt(original, x, y);
      const uint8_t* p = test::PixelAt(b, x, y);
      // The pattern follows screen coordinates, not the band's own corner: (11, 7) adds up to 18
      // and is shaded, (12, 7) is not.
      const bool shaded = x >= 11 && x < 60 && y >= 7 && y < 40 && (x + y) % 2 == 0;
      if (shaded) {
        EXPECT_EQ(p[0], 0xC0);
        EXPECT_EQ(p[1], 0x80);
        // Blue and green take the highlight's value, while red is combined by OR: 0x41 becomes
        // 0x71.
        EXPECT_EQ(p[2], o[2] | 0x30);
      } else {
        ASSERT_TRUE(SamePixel(p, o)) << x << "," << y;
      }
    }
}

TEST(WindowMask, NothingHighlightedShadesTheWholeScreen) {
  Bitmap b = test::RandomBitmap(kW, kH, 2);
  OverlayCanvas canvas = OverlayCanvas::Of(b);
  // Both corners at (-1, -1) mean that no window is highlighted yet.
  PaintWindowMarks(canvas, {-1, -1}, {-1, -1}, true, Rect{0, 0, kW, kH}, 0x00FFFFFF);
  // Starting at the parity of y and stepping by two visits just the pixels whose coordinates add
  // up to an even number, the shaded half.
  for (int y = 0; y < kH; ++y)
    for (int x = (y & 1); x < kW; x += 2)
      if (x > 1 || y > 1) {  // besides the frame
        ASSERT_EQ(test::PixelAt(b, x, y)[1], 0xFF);
      }
}

// Marks painted into any part of the screen equal the same part of marks
// painted over the whole screen, so partial repaints never leave seams.
TEST(OverlayMarks, APartialRepaintEqualsThatPartOfAFullPaint) {
  const Bitmap frozen = test::RandomBitmap(kW, kH, 11);
  // Confirming fixes the first corner at (60, 50), and the move then opens the band to (150, 120),
  // so there is a band to paint.
  CRegionSelection region({60, 50}, kW, kH);
  region.Confirm();
  region.MovePointer({150, 120});
  region.SetMagnifier(true);
  const Rect parts[] = {{0, 0, 77, 64}, {33, 41, 190, 150}, {120, 90, kW, kH}};
  for (int mode = 0; mode < 3; ++mode) {
    // Captures by reference, so the same call follows the current mode and the magnifier being
    // switched off. Mode 0 paints the region with the magnifier, mode 1 without it, and mode 2 the
    // window marks.
    auto paint = [&](OverlayCanvas& c) {
      if (mode == 2)
        PaintWindowMarks(c, {40, 30}, {120, 100}, true, Rect{0, 0, kW, kH}, 0x00D77800);
      else
        PaintRegionMarks(c, frozen, region);
    };
    if (mode == 1) region.SetMagnifier(false);
    Bitmap full = frozen;
    OverlayCanvas fullCanvas = OverlayCanvas::Of(full);
    paint(fullCanvas);
    for (const Rect& part : parts) {
      // Cut from the unmarked picture, because the inverting pen depends on what lies beneath it
      // and a second pass would undo the marks.
      Bitmap piece = CutOut(frozen, part);
      // The part's origin lets the marks keep their screen coordinates although the piece's own
      // pixels start at (0, 0).
      OverlayCanvas c = OverlayCanvas::Of(piece, {part.left, part.top});
      paint(c);
      EXPECT_EQ(piece.pixels, CutOut(full, part).pixels) << "mode " << mode;
    }
  }
}

}  // namespace
}  // namespace quillon
