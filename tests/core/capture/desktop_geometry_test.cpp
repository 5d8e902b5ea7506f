// SPDX-License-Identifier: MIT
#include "capture/desktop_geometry.h"

#include <gtest/gtest.h>

#include "support/capture_test_pictures.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

using test::MonitorRects;

// Checks how monitors in logical coordinates are laid onto the pixels of one delivered desktop
// picture, and where a chosen region's pixels then come from. PlaceMonitors comes first: from the
// picture's size it finds each monitor's rectangle, or nothing when no layout fits. Its result
// feeds the conversions between desktop and picture positions, and the choice between a monitor's
// own frame and the picture. The later tests dereference the placement directly, so they rely on
// picture sizes that fit a layout.
LogicalMonitor At(const char* name, Rect logical, double scale) {
  return LogicalMonitor{name, logical, scale, std::string(name) == "1"};
}

// A laptop panel at scale 1 beside one at scale 2, both 1920 x 1080 device pixels.
const std::vector<LogicalMonitor> kMixed{At("1", {0, 0, 1920, 1080}, 1),
                                         At("2", {1920, 0, 2880, 540}, 2)};
// A 1366 x 768 panel at scale 1.5 beside a plain monitor: the compositor
// rounds its logical size down to 910 x 512, so its scale is 1366 / 910 across
// and 1.5 down, and the desktop drawn at that scale is 4248 x 1621.
const std::vector<LogicalMonitor> kRounded{At("1", {0, 0, 1920, 1080}, 1),
                                           At("2", {1920, 0, 2830, 512}, 1366.0 / 910)};

TEST(DesktopGeometry, TheDeliveredPictureSaysWhereEachMonitorLies) {
  struct Case {
    const char* what;
    std::vector<LogicalMonitor> monitors;
    int width, height;
    // Empty when the picture's size matches no layout that can be placed.
    std::optional<std::vector<Rect>> expected;
  } cases[] = {
      {"equal heads", {At("1", {0, 0, 1920, 1080}, 1), At("2", {1920, 0, 3840, 1080}, 1)}, 3840,
       1080, std::vector<Rect>{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}},
      {"mixed sizes", {At("1", {0, 0, 2560, 1440}, 1), At("2", {2560, 0, 3840, 1024}, 1)}, 3840,
       1440, std::vector<Rect>{{0, 0, 2560, 1440}, {2560, 0, 3840, 1024}}},
      {"offset heads", {At("1", {0, 0, 1920, 1080}, 1), At("2", {1920, 300, 3200, 1324}, 1)}, 3200,
       1324, std::vector<Rect>{{0, 0, 1920, 1080}, {1920, 300, 3200, 1324}}},
      {"a head left of the origin", {At("1", {-1280, 0, 0, 1024}, 1), At("2", {0, 0, 1920, 1080}, 1)},
       3200, 1080, std::vector<Rect>{{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}},
      {"scales 1 and 2 drawn at the largest", kMixed, 5760, 2160,
       std::vector<Rect>{{0, 0, 3840, 2160}, {3840, 0, 5760, 1080}}},
      {"scales 1 and 2 each at its own", kMixed, 3840, 1080,
       std::vector<Rect>{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}},
      {"scales 1.25 and 1.5 at the largest",
       {At("1", {0, 0, 1536, 864}, 1.25), At("2", {1536, 0, 2816, 720}, 1.5)}, 4224, 1296,
       std::vector<Rect>{{0, 0, 2304, 1296}, {2304, 0, 4224, 1080}}},
      {"scales 1.25 and 1.5 each at its own",
       {At("2", {1536, 0, 2816, 720}, 1.5), At("1", {0, 0, 1536, 864}, 1.25)}, 3840, 1080,
       std::vector<Rect>{{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}}},
      {"a rounded logical size at the largest scale", kRounded, 4248, 1621,
       std::vector<Rect>{{0, 0, 2882, 1621}, {2882, 0, 4248, 768}}},
      {"one scaled monitor", {At("1", {0, 0, 640, 400}, 2)}, 1280, 800,
       std::vector<Rect>{{0, 0, 1280, 800}}},
      {"a picture that fits no layout", kMixed, 4000, 1000, std::nullopt},
      {"monitors one above the other, each at its own scale",
       {At("1", {0, 0, 1920, 1080}, 1), At("2", {0, 1080, 960, 1620}, 2)}, 1920, 2160, std::nullopt},
  };
  for (const Case& c : cases) {
    // The picture's size decides the layout. For kMixed the logical desktop is 2880 x 1080: drawn
    // at scale 2 throughout it is 5760 x 2160, while each monitor at its own scale gives 1920 +
    // 960 * 2 = 3840 by 1080.
    const std::optional<std::vector<MonitorInfo>> placed =
        PlaceMonitors(c.monitors, c.width, c.height);
    // Stops the test on a mismatch, so the expected value below is read only when there is one.
    ASSERT_EQ(placed.has_value(), c.expected.has_value()) << c.what;
    if (placed) {
      // The comparison follows the order in which the monitors were passed, not their order from
      // left to right; one case lists the right-hand monitor first to hold this.
      EXPECT_EQ(MonitorRects(*placed), *c.expected) << c.what;
    }
  }
}

TEST(DesktopGeometry, LogicalPositionsFallOnWholePicturePixelsOfTheirMonitor) {
  // The same two monitors in both layouts, so one logical position can have two answers: x =
  // 1930.5 is pixel 3861 at the largest scale, but 1920 + 10.5 * 2 = 1941 when each monitor keeps
  // its own.
  const std::vector<MonitorInfo> largest = *PlaceMonitors(kMixed, 5760, 2160);
  const std::vector<MonitorInfo> native = *PlaceMonitors(kMixed, 3840, 1080);
  const std::vector<MonitorInfo> fractional =
      *PlaceMonitors({At("1", {0, 0, 1536, 864}, 1.25), At("2", {1536, 0, 2816, 720}, 1.5)}, 3840,
                     1080);
  // Fractions of a pixel are dropped: 20.25 at scale 2 is 40.5 and gives row 40. A quotient such
  // as 1079 / 1.5 may come back slightly under 1079 when multiplied again and must still give
  // 1079, not 1078.
  struct Case {
    const std::vector<MonitorInfo>* monitors;
    DesktopPoint p;
    Point expected;
  } cases[] = {
      {&largest, {100, 50}, {200, 100}},
      {&largest, {1919.5, 1079.5}, {3839, 2159}},
      {&largest, {1920, 0}, {3840, 0}},
      {&largest, {1930.5, 20.25}, {3861, 40}},
      {&native, {100, 50}, {100, 50}},
      {&native, {1920, 0}, {1920, 0}},
      {&native, {1930.5, 20.25}, {1941, 40}},
      {&native, {2879.5, 539.5}, {3839, 1079}},
      // Device pixels at fractional scales, as positions a hair below them.
      {&fractional, {1001.0 / 1.25, 3.0 / 1.25}, {1001, 3}},
      {&fractional, {1536 + 7.0 / 1.5, 1079.0 / 1.5}, {1927, 1079}},
      // Past every monitor, the nearest one goes on.
      {&native, {3000, 10}, {4080, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFromDesktop(*c.monitors, c.p), c.expected) << c.p.x << "," << c.p.y;
    // And back: a pixel's corner is the position that falls on it.
    EXPECT_EQ(PictureFromDesktop(*c.monitors, DesktopFromPicture(*c.monitors, c.expected)),
              c.expected);
  }
  // Monitors in picture pixels only (an X server): positions are those pixels.
  const std::vector<MonitorInfo> x11{{"a", {0, 0, 1280, 1024}, true, {}, 1}};
  // This monitor has an empty logical rectangle and scale 1, so the position is only cut down to
  // whole pixels.
  EXPECT_EQ(PictureFromDesktop(x11, {12.7, 3.2}), (Point{12, 3}));
}

TEST(DesktopGeometry, ARectangleOnOneMonitorIsCutFromItsOwnPixels) {
  std::vector<MonitorFrame> frames{{"1", {}}, {"2", {}}};
  // The sizes have to match the monitors' device pixels, but the contents can stay zero because
  // this test compares rectangles and reads no pixel.
  frames[0].pixels.width = 1920;
  frames[0].pixels.height = 1080;
  frames[0].pixels.pixels.resize(frames[0].pixels.stride() * 1080);
  // Both panels of kMixed have 1920 x 1080 device pixels, so one frame size serves for both.
  frames[1].pixels = frames[0].pixels;
  const std::vector<MonitorInfo> largest = *PlaceMonitors(kMixed, 5760, 2160);
  const std::vector<MonitorInfo> native = *PlaceMonitors(kMixed, 3840, 1080);
  const std::vector<MonitorInfo> rounded = *PlaceMonitors(kRounded, 4248, 1621);
  std::vector<MonitorFrame> roundedFrames{{"1", frames[0].pixels}, {"2", {}}};
  roundedFrames[1].pixels.width = 1366;
  roundedFrames[1].pixels.height = 768;
  roundedFrames[1].pixels.pixels.resize(roundedFrames[1].pixels.stride() * 768);
  // When frame has a value, rect counts in that frame's own pixels; otherwise it counts in the
  // picture's. On the plain monitor, drawn at twice its size, {200, 100, 800, 401} halves to {100,
  // 50, 400, 200}. On the scaled one, which starts at column 3840, 4000 becomes 160 with no change
  // of size. The one case that is not exact spans two monitors shown at different densities.
  struct Case {
    const char* what;
    const std::vector<MonitorInfo>* monitors;
    bool withFrames;
    Rect picture;
    std::optional<size_t> frame;
    Rect rect;
    bool exact;
  } cases[] = {
      {"on the plain monitor, from its frame", &largest, true, {200, 100, 800, 401}, 0,
       {100, 50, 400, 200}, true},
      {"on the scaled monitor, from its frame the picture shows as it is", &largest, true,
       {4000, 100, 4601, 501}, 1, {160, 100, 761, 501}, true},
      {"across both, as the picture shows it", &largest, true, {3000, 100, 4200, 500},
       std::nullopt, {3000, 100, 4200, 500}, true},
      {"without frames, at the picture's density", &largest, false, {200, 100, 800, 400},
       std::nullopt, {200, 100, 800, 400}, true},
      {"each monitor at its own scale, on one", &native, false, {2000, 10, 2100, 30}, std::nullopt,
       {2000, 10, 2100, 30}, true},
      {"each monitor at its own scale, across both", &native, false, {1800, 10, 2100, 30},
       std::nullopt, {1800, 10, 2100, 30}, false},
      // The rounded panel lies 0.11 pixels off the picture's grid: the
      // picture's pixels there are its frame resampled.
      {"on a rounded monitor, the whole of it from its frame", &rounded, true,
       {2882, 0, 4248, 768}, 1, {0, 0, 1366, 768}, true},
      {"on a rounded monitor, from its frame row for row", &rounded, true, {3002, 91, 3587, 767},
       1, {120, 91, 705, 767}, true},
      {"across a rounded monitor's edge, as the picture shows it", &rounded, true,
       {2551, 151, 3154, 499}, std::nullopt, {2551, 151, 3154, 499}, true},
      {"the whole desktop with a rounded monitor", &rounded, true, {0, 0, 4248, 1621},
       std::nullopt, {0, 0, 4248, 1621}, true},
  };
  for (const Case& c : cases) {
    // A named empty vector lets the choice below yield a reference; a temporary in its place would
    // make it copy whole frames.
    const std::vector<MonitorFrame> none;
    // The rounded layout is recognised by its address, since its second frame has a size of its
    // own.
    const std::vector<MonitorFrame>& delivered =
        !c.withFrames ? none : c.monitors == &rounded ? roundedFrames : frames;
    const RegionSource s = SourceOfRegion(*c.monitors, delivered, c.picture);
    EXPECT_EQ(s.frame, c.frame) << c.what;
    EXPECT_EQ(s.rect, c.rect) << c.what;
    EXPECT_EQ(s.exact, c.exact) << c.what;
  }
}

TEST(DesktopGeometry, TheCutTakesTheFramesPixels) {
  // A 4 x 2 monitor at scale 1 beside a 2 x 1 one at scale 2, drawn at 2.
  const std::vector<MonitorInfo> monitors =
      *PlaceMonitors({At("1", {0, 0, 4, 2}, 1), At("2", {4, 0, 6, 1}, 2)}, 12, 4);
  Bitmap picture;
  picture.width = 12;
  picture.height = 4;
  // A value the frame below never holds, so each byte of a cut shows whether it came from the
  // picture or from the frame.
  picture.pixels.assign(picture.stride() * 4, 0xEE);
  MonitorFrame own{"1", {}};
  own.pixels.width = 4;
  own.pixels.height = 2;
  // All four bytes of pixel i hold i, so the frame's rows read 0 1 2 3 and 4 5 6 7.
  for (int i = 0; i < 8; ++i) own.pixels.pixels.insert(own.pixels.pixels.end(), 4, static_cast<uint8_t>(i));
  // The first monitor is drawn at twice its size, so {2, 0, 6, 4} in the picture is {1, 0, 3, 2}
  // in its frame: pixels 1 and 2 of the first row, 5 and 6 of the second.
  const Bitmap cut = CutRegion(picture, monitors, {own}, Rect{2, 0, 6, 4});
  ASSERT_EQ(cut.width, 2);
  ASSERT_EQ(cut.height, 2);
  const uint8_t expected[] = {1, 2, 5, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cut.pixels[static_cast<size_t>(i) * 4], expected[i]) << i;
  // Across the two monitors: the picture as it is.
  EXPECT_EQ(CutRegion(picture, monitors, {own}, Rect{6, 0, 10, 2}).pixels[0], 0xEE);
  // What cannot be cut exactly is not cut.
  const std::vector<MonitorInfo> native =
      *PlaceMonitors({At("1", {0, 0, 4, 2}, 1), At("2", {4, 0, 6, 1}, 2)}, 8, 2);
  // At 8 x 2 each monitor keeps its own scale and they meet at column 4. Columns 2 to 5 thus mix
  // two densities, and the result is an empty bitmap, which callers have to check for.
  EXPECT_TRUE(CutRegion(picture, native, {}, Rect{2, 0, 6, 2}).empty());
}

}  // namespace
}  // namespace quillon
