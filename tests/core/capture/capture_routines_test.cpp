// SPDX-License-Identifier: MIT
#include "capture/capture_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "platform/screen.h"
#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

// Runs the capture routines between a fake screen and a fake overlay and checks what reaches the
// document: the stored rectangle, the source pixels and the messages to the user. Tests first set
// the public fields of the fakes and the document, then call a routine, then read the document and
// what the fakes recorded. The screen serves one random picture throughout a test, so source
// pixels can be traced back to their place on the screen. The overlay keeps the last request it
// got, which also tells whether a routine opened it at all.
constexpr int kW = 160;
constexpr int kH = 120;

class FakeScreen : public Screen {
 public:
  int Width() const override { return kW; }
  int Height() const override { return kH; }
  ScreenGrab Grab() override {
    ++grabs;
    if (failure != GrabFailure::kNone) return ScreenGrab::Failed(failure, "test");
    return ScreenGrab{picture, GrabFailure::kNone, {}, {}};
  }
  // In bands of `bandRows` rows when set, as a real screen may hand them over; the
  // routines then cut a stored rectangle from the bands.
  bool GrabsInBands() const override { return bandRows != 0; }
  // Sends the picture from top to bottom in bands. bandRows must not be 0 here, because the loop
  // advances by it and would stay at row 0.
  ScreenGrab GrabInto(GrabSink& sink) override {
    if (!sink.Start(kW, kH)) return ScreenGrab{};
    // The last band is cut to the rows that remain: with bands of 7, the 120 rows make 17 full
    // bands and one of a single row.
    for (int y = 0; y < kH; y += bandRows)
      sink.Rows(y, std::min(bandRows, kH - y), picture.row(y));
    return ScreenGrab{};
  }
  std::vector<MonitorInfo> Monitors() override { return monitors; }
  std::optional<Point> Pointer() override { return pointer; }
  int bandRows = 0;
  std::vector<MonitorInfo> monitors;
  std::optional<Point> pointer;
  Bitmap picture = test::RandomBitmap(kW, kH, 5);
  GrabFailure failure = GrabFailure::kNone;
  int grabs = 0;
};

class FakeOverlay : public CaptureOverlayRunner {
 public:
  OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) override {
    last = request;
    frozenWidth = frozen.width;
    return outcome;
  }
  // Empty until the overlay runs, so an empty value proves that a routine worked silently. Nothing
  // resets it during a test; a second run overwrites it.
  std::optional<OverlayRequest> last;
  int frozenWidth = 0;
  OverlayOutcome outcome;
};

struct RoutinesFixture : ::testing::Test {
  DocumentServices Services() {
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    return services;
  }
  // The order of these members matters. Services() hands out the addresses of profile and messages
  // while doc is being built, and routines is built from the document and both fakes, so it comes
  // last and is destroyed first.
  MemoryProfile profile;
  RecordingUserMessages messages;
  std::unique_ptr<CQuillonCaptureDoc> doc = std::make_unique<CQuillonCaptureDoc>(Services());
  FakeScreen screen;
  FakeOverlay overlay;
  CCaptureRoutines routines{*doc, screen, overlay, messages};
};

TEST_F(RoutinesFixture, ARepeatCutsTheStoredRectangleSilentlyAndKeepsItUnclipped) {
  // The rectangle hangs over the right and bottom edges of the 160 x 120 screen. Only 160 - 150 =
  // 10 columns and 120 - 100 = 20 rows exist, while the stored rectangle must keep its full size.
  doc->m_rcCapture = Rect{150, 100, 200, 140};
  routines.CaptureRepeat();
  EXPECT_FALSE(overlay.last);
  EXPECT_EQ(doc->m_rcCapture, (Rect{150, 100, 200, 140}));
  ASSERT_EQ(doc->m_nSourceWidth, 10);
  ASSERT_EQ(doc->m_nSourceHeight, 20);
  // The source is R G B; the frozen picture B G R X.
  const uint8_t* want = test::PixelAt(screen.picture, 150, 100);
  EXPECT_EQ(doc->m_pSource[0], want[2]);
  EXPECT_EQ(doc->m_pSource[1], want[1]);
  EXPECT_EQ(doc->m_pSource[2], want[0]);
}

// Every pixel of the stored rectangle (clipped to the screen), whether the screen hands
// the picture over whole or in bands of rows.
TEST_F(RoutinesFixture, AStoredRectangleTakesExactlyItsPixelsFromEveryBand) {
  // The whole screen, a single pixel, and rectangles hanging over the lower right, the upper left
  // and again the lower right edges. {-20, -3, 40, 33}, for example, must give 40 x 33 pixels.
  const Rect cases[] = {{0, 0, kW, kH},       {13, 5, 14, 6},        {150, 100, 200, 140},
                        {-20, -3, 40, 33},    {kW - 9, 60, kW + 50, kH + 9}};
  // 0 hands the picture over whole and kH sends it as one band. Bands of 7 rows do not line up
  // with the rectangles, so a cut has to start and end in the middle of a band.
  for (int bandRows : {0, 1, 7, kH}) {
    for (const Rect& r : cases) {
      screen.bandRows = bandRows;
      doc->m_rcCapture = r;
      routines.CaptureRepeat();
      const Rect part{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kW),
                      std::min(r.bottom, kH)};
      ASSERT_EQ(doc->m_nSourceWidth, part.Width());
      ASSERT_EQ(doc->m_nSourceHeight, part.Height());
      // Mismatches are counted and checked once per rectangle, so a wrong offset gives one message
      // and not thousands.
      size_t differences = 0;
      for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) {
          const uint8_t* want = test::PixelAt(screen.picture, part.left + x, part.top + y);
          const uint8_t* got = doc->m_pSource.get() + (static_cast<size_t>(y) * part.Width() + x) * 3;
          differences += got[0] != want[2] || got[1] != want[1] || got[2] != want[0];
        }
      EXPECT_EQ(differences, 0u) << "bands of " << bandRows << " rows, rectangle " << r.left
                                 << "," << r.top << "," << r.right << "," << r.bottom;
    }
  }
}

TEST_F(RoutinesFixture, RepeatingBeforeAnyCaptureChoosesARegion) {
  routines.CaptureRepeat();
  ASSERT_TRUE(overlay.last);
  EXPECT_FALSE(overlay.last->windowMode);
  EXPECT_FALSE(overlay.last->magnifier);
  EXPECT_EQ(overlay.frozenWidth, kW);
}

TEST_F(RoutinesFixture, AStoredRectangleOffTheScreenCapturesNothing) {
  // The first rectangle starts at column 200, beyond the screen; the second has no height. Both
  // count as stored rectangles, so the routine must not fall back to the overlay as it does before
  // any capture.
  for (Rect r : {Rect{200, 10, 300, 50}, Rect{10, 30, 50, 30}}) {
    doc->m_rcCapture = r;
    routines.CaptureRepeat();
    EXPECT_FALSE(doc->m_pSource);
    EXPECT_EQ(doc->m_rcCapture, r);
  }
  EXPECT_FALSE(overlay.last);
}

TEST_F(RoutinesFixture, TheOverlayGetsTheModeAndItsChoiceBecomesTheSource) {
  doc->Shade = 1;
  // The rectangle is 12 wide but the picture only 7, so a source width of 7 shows that the
  // overlay's own picture is used and nothing is cut again. The negative left edge must be stored
  // unchanged.
  overlay.outcome = OverlayOutcome{true, Rect{-5, 2, 7, 9}, test::RandomBitmap(7, 7, 2)};
  routines.CaptureWindow();
  ASSERT_TRUE(overlay.last);
  EXPECT_TRUE(overlay.last->windowMode);
  EXPECT_TRUE(overlay.last->mask);
  EXPECT_EQ(doc->m_rcCapture, (Rect{-5, 2, 7, 9}));
  EXPECT_EQ(doc->m_nSourceWidth, 7);

  routines.CaptureRegion(true);
  EXPECT_TRUE(overlay.last->magnifier);
  EXPECT_FALSE(overlay.last->windowMode);
}

TEST_F(RoutinesFixture, TheOverlayKnowsTheMonitorsOfTheFrozenDesktop) {
  screen.monitors = {{"a", {0, 0, 100, kH}, true, {}, 1}, {"b", {100, 0, kW, kH}, false, {}, 1}};
  routines.CaptureRegion(false);
  ASSERT_TRUE(overlay.last);
  ASSERT_EQ(overlay.last->monitors.size(), 2u);
  EXPECT_EQ(overlay.last->monitors[1].rect, (Rect{100, 0, kW, kH}));
}

TEST_F(RoutinesFixture, AMonitorCaptureTakesTheMonitorUnderThePointerSilently) {
  // The primary monitor is the second one here, so the case with the pointer on the first shows
  // that the pointer takes precedence.
  screen.monitors = {{"a", {0, 0, 100, kH}, false, {}, 1}, {"b", {100, 0, kW, kH}, true, {}, 1}};
  struct Case {
    std::optional<Point> pointer;
    Rect expected;
  } cases[] = {{Point{20, 30}, {0, 0, 100, kH}},
               {Point{150, 10}, {100, 0, kW, kH}},
               {std::nullopt, {100, 0, kW, kH}}};  // unknown: the primary monitor
  for (const Case& c : cases) {
    screen.pointer = c.pointer;
    routines.CaptureMonitor();
    EXPECT_EQ(doc->m_rcCapture, c.expected);
    EXPECT_EQ(doc->m_nSourceWidth, c.expected.Width());
    // Both monitors start at row 0, so the first source pixel must be the screen pixel at the
    // monitor's left edge in that row.
    const uint8_t* want = test::PixelAt(screen.picture, c.expected.left, 0);
    EXPECT_EQ(doc->m_pSource[0], want[2]);
  }
  EXPECT_FALSE(overlay.last);
}

TEST_F(RoutinesFixture, ACancelledOverlayLeavesTheDocumentAlone) {
  doc->m_rcCapture = Rect{};
  overlay.outcome.ok = false;
  routines.CaptureRegion(false);
  EXPECT_FALSE(doc->m_pSource);
  EXPECT_EQ(doc->m_rcCapture, Rect{});
}

TEST_F(RoutinesFixture, AFailedGrabIsReportedAndTheDocumentKeepsItsPicture) {
  // A successful capture first, so that the document has a picture to lose when the later grabs
  // fail.
  doc->m_rcCapture = Rect{0, 0, 10, 10};
  routines.CaptureRepeat();
  ASSERT_EQ(doc->m_nSourceWidth, 10);
  for (GrabFailure failure :
       {GrabFailure::kRefused, GrabFailure::kAllBlack, GrabFailure::kNoDisplay}) {
    screen.failure = failure;
    messages.Clear();
    // A size other than the first capture's: if a failed grab still replaced the source, its width
    // would become 20.
    doc->m_rcCapture = Rect{0, 0, 20, 20};
    routines.CaptureRepeat();
    routines.CaptureWindow();
    // One message from each of the two routines; clearing the list in every round keeps the count
    // per failure.
    EXPECT_EQ(messages.messages().size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(messages.messages()[0].rfind("无法读取屏幕画面：", 0), 0u);
    EXPECT_EQ(doc->m_nSourceWidth, 10);
    EXPECT_EQ(doc->m_rcCapture, (Rect{0, 0, 20, 20}));
  }
  EXPECT_FALSE(overlay.last);
}

// Each failure says what happened and what to do, in the program's words;
// a failure the user was already told about (and declined to go on from)
// is not reported twice.
TEST_F(RoutinesFixture, EachFailureHasItsOwnMessageAndADeclinedOneNone) {
  const struct {
    GrabFailure failure;
    const char* says;
  } cases[] = {
      {GrabFailure::kNoPortal, "xdg-desktop-portal-gnome"},
      {GrabFailure::kCancelled, "请再试一次"},
      {GrabFailure::kTimedOut, "没有回答"},
      {GrabFailure::kXwayland, "QUILLON_CAPTURE=x11"},
      {GrabFailure::kNoPicturesFolder, "~/Pictures"},
      {GrabFailure::kPermissionDenied, "flatpak permission-set screenshot screenshot \"\" yes"},
      {GrabFailure::kPermissionUnanswered, "选择“允许”"},
  };
  std::vector<std::string> seen;
  for (const auto& c : cases) {
    const std::string text = GrabFailureMessage(ScreenGrab::Failed(c.failure, "detail"));
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("detail"), std::string::npos) << text;  // no diagnostics shown
    // Compares with all earlier texts, so no two failures in the table may share a message.
    for (const std::string& other : seen) EXPECT_NE(text, other);
    seen.push_back(text);
  }
  screen.failure = GrabFailure::kDeclined;
  routines.CaptureWindow();
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_FALSE(doc->m_pSource);
}

}  // namespace
}  // namespace quillon
