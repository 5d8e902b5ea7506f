// SPDX-License-Identifier: MIT
#include "shell/capture/capture_overlay_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <map>

#include "capture/overlay_marks.h"
#include "shell/capture/accessible_lookup.h"
#include "codecs/pixel_buffer.h"
#include "offscreen_application.h"
#include "platform/window_tree.h"
#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

// Runs the capture overlay as a real modal dialog on an offscreen platform and feeds it synthetic
// mouse and key events. Each test gives the dialog its input before DoModal, mostly a frozen
// picture of random pixels, acts on it from a callback that Run schedules, and then checks the
// result code, the rectangle and the cut-out. Tests of the display grab the overlay while it is
// open and compare it with the same marks painted directly. Window mode gets its windows and
// controls from small fake trees.
constexpr int kW = 320;
constexpr int kH = 200;

class OverlayTest : public ::testing::Test {
 protected:
  // Widgets cannot be created without an application object, so it is made once before the first
  // test of the suite.
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  // Runs the overlay; `drive` is called once it is open.
  int Run(CCaptureOverlayDlg& dlg, std::function<void(CCaptureOverlayDlg&)> drive) {
    // DoModal blocks, so the driver has to be queued before it and run from the dialog's own event
    // loop. Capturing by reference is fine here because Run does not return until DoModal has.
    std::function<void()> step = [&] {
      // Events dispatched while the overlay freezes the screen come too early.
      if (!dlg.isVisible()) {
        QTimer::singleShot(0, &dlg, step);
        return;
      }
      drive(dlg);
      // Nothing may be left open when a test forgets to finish.
      if (dlg.isVisible()) dlg.reject();
    };
    QTimer::singleShot(0, &dlg, step);
    return dlg.DoModal();
  }

  // No button is held, so this is hovering and not a drag; Mouse sends the moves of a drag.
  static void Move(QWidget& w, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  }
  // Sends a move and a press but no release. The tests of two-click selection rely on the press
  // alone; releases are sent only through Mouse.
  static void Click(QWidget& w, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Move(w, x, y);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
  }
  // The left button as a drag sends it: moves with the button held.
  static void Mouse(QWidget& w, QEvent::Type type, int x, int y) {
    // Qt reports the buttons still down after the event, so a release of the only button carries
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(x, y), QPointF(x, y), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  }
  static void Key(QWidget& w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  }
  // What the overlay shows, as B G R X.
  static Bitmap Shown(QWidget& w) {
    // Grabs just the area of the frozen picture, so the buffer has the same size as the expected
    // one even if the overlay is larger.
    QImage image = w.grab(QRect(0, 0, kW, kH)).toImage().convertToFormat(QImage::Format_RGB32);
    Bitmap b;
    b.width = image.width();
    b.height = image.height();
    b.pixels.resize(b.stride() * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y) std::memcpy(b.row(y), image.constScanLine(y), b.stride());
    // The fourth byte is unused and Qt sets it to 255; zero makes it comparable with the painted
    // bitmap.
    for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 0;
    return b;
  }

  // Random pixels make a cut-out that is off by even one pixel differ from the expected one. The
  // fixed seed 17 repeats the same picture in each test.
  Bitmap frozen = test::RandomBitmap(kW, kH, 17);
};

TEST_F(OverlayTest, TwoClicksSelectTheRectangleAndCutItFromTheFrozenPicture) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  // The second corner lies above and to the left of the first, so this also checks that the
  // rectangle is put in order: clicks at (130, 90) and (30, 40) give {30, 40, 130, 90}. The move
  // in between leaves no trace in the result.
  const int result = Run(dlg, [](CCaptureOverlayDlg& d) {
    Click(d, 130, 90);
    Move(d, 40, 60);
    Click(d, 30, 40);
  });
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{30, 40, 130, 90}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{30, 40, 130, 90}).pixels);
}

TEST_F(OverlayTest, EscapeCancelsAndASecondClickOnTheFirstCancels) {
  CCaptureOverlayDlg escaped(nullptr, nullptr);
  escaped.SetFrozenPicture(frozen);
  EXPECT_EQ(Run(escaped,
                [](CCaptureOverlayDlg& d) {
                  Click(d, 10, 10);
                  Key(d, Qt::Key_Escape);
                }),
            CCaptureOverlayDlg::kIdCancel);
  // Two presses on one point would enclose an empty rectangle, which counts as cancelling.
  CCaptureOverlayDlg same(nullptr, nullptr);
  same.SetFrozenPicture(frozen);
  EXPECT_EQ(Run(same,
                [](CCaptureOverlayDlg& d) {
                  Click(d, 50, 50);
                  Click(d, 50, 50);
                }),
            CCaptureOverlayDlg::kIdCancel);
}

TEST_F(OverlayTest, EnterAndTheArrowKeysSelectPixelByPixel) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  ASSERT_EQ(Run(dlg,
                [](CCaptureOverlayDlg& d) {
                  // From (1, 12), three steps left end at x = 0, and Return fixes (0, 12). Five
                  // steps right and three down less one up lead to (5, 14), which Enter, the
                  // keypad key, takes as the second corner.
                  Move(d, 1, 12);
                  for (int i = 0; i < 3; ++i) Key(d, Qt::Key_Left);  // stops at 0
                  Key(d, Qt::Key_Return);
                  for (int i = 0; i < 5; ++i) Key(d, Qt::Key_Right);
                  for (int i = 0; i < 3; ++i) Key(d, Qt::Key_Down);
                  Key(d, Qt::Key_Up);
                  Key(d, Qt::Key_Enter);
                }),
            CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{0, 12, 5, 14}));
}

TEST_F(OverlayTest, ShowsExactlyTheMarksOverTheFrozenPicture) {
  for (bool magnifier : {false, true}) {
    CCaptureOverlayDlg dlg(nullptr, nullptr);
    dlg.SetFrozenPicture(frozen);
    Bitmap shown;
    // The result code is ignored: the driver leaves the overlay open after the grab, and Run then
    // rejects it.
    Run(dlg, [&](CCaptureOverlayDlg& d) {
      Click(d, 60, 50);
      Move(d, 150, 120);
      if (magnifier) Key(d, Qt::Key_Z);
      shown = Shown(d);
    });
    // Builds the same state without the dialog: the first click is Confirm and the later move is
    // MovePointer. Painting it over a copy of the frozen picture gives the expected pixels.
    CRegionSelection expected({60, 50}, kW, kH);
    expected.Confirm();
    expected.MovePointer({150, 120});
    expected.SetMagnifier(magnifier);
    Bitmap painted = frozen;
    OverlayCanvas canvas = OverlayCanvas::Of(painted);
    PaintRegionMarks(canvas, frozen, expected);
    EXPECT_EQ(shown.pixels, painted.pixels) << "magnifier " << magnifier;
  }
}

TEST_F(OverlayTest, TheRightButtonAndZToggleTheMagnifier) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  std::vector<bool> states;
  Run(dlg, [&](CCaptureOverlayDlg& d) {
    // The first toggle yields true, so the magnifier starts switched off; the right button turns
    // it on without fixing a corner.
    Click(d, 100, 100, Qt::RightButton);
    states.push_back(d.m_bMagnifier);
    Key(d, Qt::Key_Z);
    states.push_back(d.m_bMagnifier);
    Click(d, 100, 100);  // anchored: both still toggle
    Key(d, Qt::Key_Z);
    states.push_back(d.m_bMagnifier);
    d.reject();
  });
  EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

// One window, {20, 20, 200, 150}, holding one child, {40, 100, 120, 130}. Points in the child, in
// the window outside the child, and outside both cover the cases that the window mode tests need.
class FakeTree : public WindowTree {
 public:
  std::vector<WindowNode> TopLevelWindows() override {
    // Ids far from the overlay's own, which the search skips.
    return {{1u << 30, {20, 20, 200, 150}, true}};
  }
  std::vector<WindowNode> ChildWindows(uint64_t id) override {
    // The shift binds tighter than the comparison, so this tests id against 1u << 30. For the
    // child's own id the list is empty, which ends the descent.
    if (id == 1u << 30) return {{(1u << 30) + 1, {40, 100, 120, 130}, true}};
    return {};
  }
};

TEST_F(OverlayTest, WindowModeCapturesTheControlUnderThePointerAndShadesTheRest) {
  FakeTree tree;
  CCaptureOverlayDlg dlg(nullptr, &tree);
  dlg.SetFrozenPicture(frozen);
  dlg.m_bWindowMode = true;
  dlg.m_bMask = true;
  Bitmap shown;
  ColorRef highlight = 0;
  const int result = Run(dlg, [&](CCaptureOverlayDlg& d) {
    // (50, 110) lies in both the window and its child; the smaller child is what must be
    // highlighted and captured.
    Move(d, 50, 110);
    shown = Shown(d);
    const QColor h = d.palette().color(QPalette::Highlight);
    // Packs red into the lowest byte, then green, then blue: pure blue becomes 0xFF0000.
    // PaintWindowMarks takes the colour in this form.
    highlight = static_cast<ColorRef>(h.red() | (h.green() << 8) | (h.blue() << 16));
    Key(d, Qt::Key_Return);  // does nothing in window mode
    Click(d, 50, 110);
  });
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{40, 100, 120, 130}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{40, 100, 120, 130}).pixels);
  Bitmap painted = frozen;
  OverlayCanvas canvas = OverlayCanvas::Of(painted);
  PaintWindowMarks(canvas, {40, 100}, {120, 130}, true, Rect{0, 0, kW, kH}, highlight);
  EXPECT_EQ(shown.pixels, painted.pixels);
}

TEST_F(OverlayTest, AClickBeforeAnyWindowIsHighlightedCancels) {
  FakeTree tree;
  CCaptureOverlayDlg dlg(nullptr, &tree);
  dlg.SetFrozenPicture(frozen);
  dlg.m_bWindowMode = true;
  EXPECT_EQ(Run(dlg,
                [](CCaptureOverlayDlg& d) {
                  // Sent by hand because Click moves the pointer first, and the case needs a press
                  // with no move before it. The point (300, 190) is outside the fake window as
                  // well.
                  QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 190), QPointF(300, 190),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                  QCoreApplication::sendEvent(&d, &press);
                }),
            CCaptureOverlayDlg::kIdCancel);
}

TEST_F(OverlayTest, AFastDoubleClickFixesTheFirstCornerAndNeverCancels) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  const int result = Run(dlg, [](CCaptureOverlayDlg& d) {
    Click(d, 30, 40);
    // The toolkit reports the second press of a double click as such.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(30, 40), QPointF(30, 40),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &twice);
    EXPECT_TRUE(d.isVisible());
    Click(d, 130, 90);
  });
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{30, 40, 130, 90}));
}

// An accessibility tree that knows one button inside the window, and answers
// slowly, from another thread, as a real bus does.
class SlowTree : public AccessibilityTree {
 public:
  std::optional<AccessibleControl> ControlAt(const WindowNode& window, Point p) override {
    // The delay keeps the answer from being ready at once, so the test can see the window
    // highlighted first.
    QThread::msleep(20);
    const Rect button{60, 30, 110, 50};
    // The button lies inside the fake window, and only questions about that window's id are
    // answered.
    if (window.id == 1u << 30 && button.Contains(p)) return AccessibleControl{button, true};
    return std::nullopt;
  }
};

TEST_F(OverlayTest, WindowModeHighlightsAControlTheAccessibilityTreeNames) {
  FakeTree tree;
  // Declared before the dialog, which is given a pointer to it, so it is destroyed after the
  // dialog.
  CAccessibleLookup lookup([] { return std::make_unique<SlowTree>(); });
  CCaptureOverlayDlg dlg(nullptr, &tree);
  dlg.SetFrozenPicture(frozen);
  dlg.m_bWindowMode = true;
  dlg.SetAccessibleLookup(&lookup);
  Point whileAsking;
  const int result = Run(dlg, [&](CCaptureOverlayDlg& d) {
    Move(d, 70, 40);
    // (70, 40) is in the window but not in its child, so the anchor is the window's corner (20,
    // 20) at first.
    whileAsking = d.m_ptAnchor;  // the window, until the answer is in
    QElapsedTimer clock;
    clock.start();
    // The answer comes from another thread and shows as a moved anchor, here to (60, 30). The time
    // limit keeps a missing answer from hanging the test.
    while (d.m_ptAnchor == whileAsking && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Click(d, 70, 40);
  });
  EXPECT_EQ(whileAsking, (Point{20, 20}));
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{60, 30, 110, 50}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{60, 30, 110, 50}).pixels);
}

TEST_F(OverlayTest, APresetIsCutOutWithoutShowingTheOverlay) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  // A rectangle set before DoModal is the preset. It reaches past the 320 x 200 picture:
  // m_rcResult keeps its full 40 x 40, while the cut-out holds only the 20 x 10 pixels that exist.
  dlg.m_rcResult = Rect{300, 190, 340, 230};
  EXPECT_EQ(dlg.DoModal(), CCaptureOverlayDlg::kIdOk);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.m_rcResult, (Rect{300, 190, 340, 230}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{300, 190, kW, kH}).pixels);
}

TEST_F(OverlayTest, CropModeKeepsTheCornersOnThePicture) {
  const RgbBuffer picture = [] {
    RgbBuffer p{50, 40, AllocatePixels(ImageBytes(50, 40, 3))};
    // The cast wraps at 256, so i = 37 gives 259 - 256 = 3. Neighbouring bytes differ, which makes
    // swapped channels visible below.
    for (size_t i = 0; i < 50 * 40 * 3; ++i) p.pixels[i] = static_cast<uint8_t>(i * 7);
    return p;
  }();
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  // The dialog gets a bare pointer, so the buffer must stay alive until DoModal has returned.
  dlg.m_pPicture = picture.data();
  dlg.m_nPictureWidth = 50;
  dlg.m_nPictureHeight = 40;
  int inkedInHelpLine = 0;
  const int result = Run(dlg, [&](CCaptureOverlayDlg& d) {
    // The help line is written on the grey canvas above its bottom-left corner.
    const QImage shown = d.grab().toImage();
    // Counts pixels that are not canvas grey in a strip 30 rows high and 390 columns wide, near
    // the bottom left. The test needs some drawing there, not a particular font or text.
    for (int y = shown.height() - 40; y < shown.height() - 10; ++y)
      for (int x = 10; x < 400; ++x) inkedInHelpLine += shown.pixel(x, y) != qRgb(128, 128, 128);
    // Both clicks fall outside the small picture and are pulled to its edges, so the result is the
    // whole clamp rectangle.
    Click(d, 0, 0);
    Click(d, 799, 599);
  });
  EXPECT_GT(inkedInHelpLine, 200);
  ASSERT_TRUE(dlg.m_bClamp);
  const Rect clamp = dlg.m_rcClamp;
  EXPECT_EQ(clamp.Width(), 50);
  EXPECT_EQ(clamp.Height(), 40);
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, clamp);
  // The cut-out is the picture itself.
  ASSERT_EQ(dlg.m_bmpResult.width, 50);
  const uint8_t* first = dlg.m_bmpResult.row(0);
  // The input is stored red first and the result blue first, so byte 2 of the result matches byte
  // 0 of the input.
  EXPECT_EQ(first[2], picture.pixels[0]);
  EXPECT_EQ(first[1], picture.pixels[1]);
  EXPECT_EQ(first[0], picture.pixels[2]);
}

TEST_F(OverlayTest, PressDragAndReleaseSelectsAndShowsTheSizeMeanwhile) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  Bitmap during;
  const int result = Run(dlg, [&](CCaptureOverlayDlg& d) {
    Move(d, 130, 90);
    Mouse(d, QEvent::MouseButtonPress, 130, 90);
    // Steps through (105, 78), (80, 66) and (55, 54) to (30, 42), the point where the button is
    // then released. The grab is taken before the release because that closes the overlay.
    for (int i = 1; i <= 4; ++i) Mouse(d, QEvent::MouseMove, 130 - 25 * i, 90 - 12 * i);
    during = Shown(d);
    Mouse(d, QEvent::MouseButtonRelease, 30, 42);
  });
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{30, 42, 130, 90}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{30, 42, 130, 90}).pixels);
  // While it was dragged, a dark box with light text stood above the band.
  int dark = 0, light = 0;
  // Looks only at rows above the selection's top edge, y = 42, and from its left edge, x = 30, to
  // the right.
  for (int y = 0; y < 42; ++y)
    for (int x = 30; x < kW; ++x) {
      const uint8_t* p = during.row(y) + static_cast<size_t>(x) * 4;
      dark += p[0] == 32 && p[1] == 32 && p[2] == 32;
      // The random picture has bright pixels of its own, so a light pixel counts only if it
      // differs from the frozen one.
      light += p[0] > 200 && p[1] > 200 && p[2] > 200 && std::memcmp(p, frozen.row(y) + x * 4, 3);
    }
  EXPECT_GT(dark, 100);
  EXPECT_GT(light, 10);
}

TEST_F(OverlayTest, AReleaseNearThePressKeepsTheTwoClicks) {
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  const int result = Run(dlg, [](CCaptureOverlayDlg& d) {
    Move(d, 30, 40);
    // The release is just 3 pixels away from the press in each direction, too near to end a drag.
    // The overlay stays open with the corner at the press point (30, 40), not at the release, and
    // the next press completes the rectangle.
    Mouse(d, QEvent::MouseButtonPress, 30, 40);
    Mouse(d, QEvent::MouseMove, 32, 42);
    Mouse(d, QEvent::MouseButtonRelease, 33, 43);
    EXPECT_TRUE(d.isVisible());
    Move(d, 130, 90);
    Mouse(d, QEvent::MouseButtonPress, 130, 90);
  });
  ASSERT_EQ(result, CCaptureOverlayDlg::kIdOk);
  EXPECT_EQ(dlg.m_rcResult, (Rect{30, 40, 130, 90}));
}

}  // namespace
}  // namespace quillon
