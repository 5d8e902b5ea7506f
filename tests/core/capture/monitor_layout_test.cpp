// SPDX-License-Identifier: MIT
#include "capture/monitor_layout.h"

#include <gtest/gtest.h>

#include "support/capture_test_pictures.h"

#include "capture/screen_scales.h"

namespace quillon {
namespace {

using test::MonitorRects;

TEST(Monitors, XineramaHeadsCountWhereRandrListsFewer) {
  const Rect desktop{0, 0, 3840, 1080};
  const MonitorInfo left{"a", {0, 0, 1920, 1080}, true, {}, 1};
  const MonitorInfo right{"b", {1920, 0, 3840, 1080}, false, {}, 1};
  struct Case {
    std::vector<MonitorInfo> randr, xinerama;
    std::vector<Rect> expected;
  } cases[] = {
      // A nested server with two heads: one RandR monitor, two heads.
      {{left}, {left, right}, {left.rect, right.rect}},
      // A real card: RandR has both, Xinerama repeats them.
      {{left, right}, {left, right}, {left.rect, right.rect}},
      {{left, right}, {}, {left.rect, right.rect}},
      // Nothing known: the desktop is one monitor.
      {{}, {}, {desktop}},
      // A monitor reaching past the desktop is kept inside it; one outside goes.
      {{MonitorInfo{"c", {3000, -10, 4000, 900}, false, {}, 1}, MonitorInfo{"d", {5000, 0, 6000, 10}, false, {}, 1}},
       {},
       {Rect{3000, 0, 3840, 900}}},
  };
  for (const Case& c : cases) EXPECT_EQ(MonitorRects(ChooseMonitors(c.randr, c.xinerama, desktop)), c.expected);
}

TEST(Monitors, ThePointIsOnTheMonitorHoldingItOrTheNearest) {
  // Two monitors of different heights: below the smaller one lies no monitor.
  const std::vector<MonitorInfo> monitors{{"a", {0, 0, 1920, 1080}, true, {}, 1},
                                          {"b", {1920, 0, 3840, 1200}, false, {}, 1}};
  const std::pair<Point, const char*> cases[] = {
      {{10, 10}, "a"}, {{1919, 1079}, "a"}, {{1920, 0}, "b"}, {{1900, 1150}, "b"}, {{100, 1150}, "a"}};
  for (auto [p, name] : cases) EXPECT_EQ(MonitorAt(monitors, p)->name, name) << p.x << "," << p.y;
  EXPECT_EQ(MonitorAt({}, {0, 0}), nullptr);
}

TEST(ScreenScales, EachScreenMapsItsOwnLogicalPixels) {
  // A plain monitor left of one scaled twice: the second's logical rectangle
  // starts at its device origin and is half as large.
  const std::vector<ScreenScale> screens{{{0, 0, 1920, 1080}, 1}, {{1920, 0, 5760, 2160}, 2}};
  const std::pair<LogicalPoint, Point> cases[] = {
      {{100, 50}, {100, 50}},
      {{1919.5, 10}, {1919, 10}},
      {{1920, 0}, {1920, 0}},
      {{2000.5, 100.25}, {2081, 200}},
      {{2879.5, 1079.5}, {3839, 2159}},
  };
  for (auto [logical, device] : cases) {
    EXPECT_EQ(DeviceFromLogical(screens, logical), device);
    const LogicalPoint back = LogicalFromDevice(screens, device);
    EXPECT_EQ(DeviceFromLogical(screens, back), device);
  }
  EXPECT_EQ(RatioAt(screens, {3000, 10}), 2);
  EXPECT_EQ(RatioAt(screens, {10, 10}), 1);
  // Past every screen, the nearest one's scale goes on.
  EXPECT_EQ(DeviceFromLogical(screens, {4000, 10}), (Point{6080, 20}));
  EXPECT_EQ(DeviceFromLogical({}, {12.5, 7}), (Point{12, 7}));
}

}  // namespace
}  // namespace quillon
