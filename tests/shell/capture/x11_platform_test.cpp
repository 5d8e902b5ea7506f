// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstring>
#include <vector>

#include "capture/frozen_window_tree.h"
#include "capture/window_search.h"
#include "platform/global_hot_keys.h"
#include "private_x_server.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_global_hot_keys.h"
#include "shell/desktop/x11/x11_input_grab.h"
#include "shell/desktop/x11/x11_screen.h"
#include "shell/desktop/x11/x11_window_tree.h"
#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

// Larger than one band of a grab (about a MiB), with a last band of fewer rows.
constexpr int kW = 641;
constexpr int kH = 479;

// Fixture that gives a test its own X server and one connection to it, since gtest builds a new
// fixture object for each test. The helpers queue requests on that connection through c(), and the
// code under test reads the screen or window tree back over the same connection, so the server
// handles the drawing first.
class X11Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty display name means that the server did not start. The skip also leaves SetUp, so no
    // connection is attempted and the test body does not run.
    if (m_server.display().empty()) GTEST_SKIP() << "Xvfb could not start";
    m_connection = std::make_unique<X11Connection>(m_server.display());
    ASSERT_TRUE(m_connection->ok()) << m_connection->error();
  }
  xcb_connection_t* c() { return m_connection->get(); }
  xcb_window_t root() { return m_connection->root(); }

  // Paints a picture straight onto the root window, in strips small enough
  // for one request.
  void PaintRoot(const Bitmap& picture) {
    const xcb_gcontext_t gc = xcb_generate_id(c());
    xcb_create_gc(c(), gc, root(), 0, nullptr);
    // The 479 rows go out as seven strips of 64 and a last one of 31.
    for (int y = 0; y < picture.height; y += 64) {
      const int rows = std::min(64, picture.height - y);
      // The length is stride times rows, so any padding at the row ends is sent along with the
      // pixels.
      xcb_put_image(
          c(), XCB_IMAGE_FORMAT_Z_PIXMAP, root(), gc, static_cast<uint16_t>(picture.width),
          static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, 24,
          static_cast<uint32_t>(picture.stride() * static_cast<size_t>(rows)), picture.row(y));
    }
    xcb_free_gc(c(), gc);
    // The server answers one connection's requests in order, so once this reply is here the
    // picture has been painted.
    free(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));  // a round trip
  }

  // The position counts from the inside of the parent's border, and the new window's own border
  // lies outside w x h. Nothing is flushed here, so a caller must flush or wait for a reply before
  // another connection can rely on the window.
  xcb_window_t MakeWindow(xcb_window_t parent, int x, int y, int w, int h, bool map,
                          int border = 0) {
    const xcb_window_t id = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, id, parent, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                      static_cast<uint16_t>(border), XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    if (map) xcb_map_window(c(), id);
    return id;
  }

  // Declared before the connection so that it is destroyed after it: the client disconnects while
  // its server still runs.
  test::PrivateXServer m_server{kW, kH};
  std::unique_ptr<X11Connection> m_connection;
};

TEST_F(X11Platform, BothGrabMethodsGiveTheExactPixelsOfTheScreen) {
  Bitmap pattern = test::RandomBitmap(kW, kH, 21);
  PaintRoot(pattern);
  // The second round starts with the pattern as the first one left it, changed and repainted, so
  // pattern and screen still agree.
  for (X11Screen::Method method : {X11Screen::Method::kAuto, X11Screen::Method::kGetImage}) {
    X11Screen screen(*m_connection, method);
    EXPECT_EQ(screen.Width(), kW);
    EXPECT_EQ(screen.Height(), kH);
    ScreenGrab grab = screen.Grab();
    ASSERT_TRUE(grab.ok()) << grab.detail;
    // Without this check a silent fallback from shared memory would still pass the pixel
    // comparison, and the shared path would go untested.
    EXPECT_EQ(screen.UsedSharedMemory(), method == X11Screen::Method::kAuto);
    ASSERT_EQ(grab.picture.width, kW);
    ASSERT_EQ(grab.picture.height, kH);
    // Differences are counted, not asserted one by one, so a bad grab gives one failure instead of
    // up to 307,039. Three bytes per pixel are compared because depth 24 carries no more colour
    // than that.
    size_t differences = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        differences +=
            std::memcmp(test::PixelAt(grab.picture, x, y), test::PixelAt(pattern, x, y), 3) != 0;
    EXPECT_EQ(differences, 0u);
    // A second grab reuses the shared segment and still sees changes.
    pattern.row(5)[0] ^= 0xFF;
    // The flip changes all eight bits of the byte, so a stale picture from the first grab cannot
    // match by luck.
    PaintRoot(pattern);
    ScreenGrab again = screen.Grab();
    EXPECT_EQ(again.picture.row(5)[0], pattern.row(5)[0]);
  }
}

TEST_F(X11Platform, MonitorsCoverTheScreen) {
  X11Screen screen(*m_connection);
  std::vector<MonitorInfo> monitors = screen.Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(monitors[0].rect, (Rect{0, 0, kW, kH}));
}

TEST_F(X11Platform, ABlackScreenIsAPictureNotAFailure) {
  PaintRoot(test::RandomBitmap(kW, kH, 0));
  // The random content only supplies a bitmap of the right size; its bytes are zeroed next. The
  // coloured picture painted before it ensures that the black comes from this paint and not from
  // the server's initial background.
  Bitmap black = test::RandomBitmap(kW, kH, 1);
  std::fill(black.pixels.begin(), black.pixels.end(), 0);
  PaintRoot(black);
  X11Screen screen(*m_connection);
  ScreenGrab grab = screen.Grab();
  EXPECT_TRUE(grab.ok());  // a plain X server shows what is there
  EXPECT_TRUE(IsAllBlack(grab.picture));
}

TEST_F(X11Platform, WindowSearchFindsTheDeepestMappedChildOfTheLiveTree) {
  // Later siblings lie on top, so the order from the bottom is back, dialog, overlay.
  const xcb_window_t back = MakeWindow(root(), 0, 0, 600, 400, true);
  const xcb_window_t dialog = MakeWindow(root(), 100, 50, 300, 200, true, 2);
  const xcb_window_t button = MakeWindow(dialog, 20, 150, 80, 30, true);
  const xcb_window_t hidden = MakeWindow(dialog, 20, 150, 80, 30, false);  // above the button
  const xcb_window_t overlay = MakeWindow(root(), 0, 0, kW, kH, true);
  xcb_flush(c());
  X11WindowTree tree(*m_connection);
  EXPECT_EQ(tree.TopLevelOf(button), dialog);

  // Rectangles are left, top, right, bottom in screen coordinates, with the border counted. The
  // dialog ends at 100 + 300 + 2 * 2 = 404 and 50 + 200 + 2 * 2 = 254.
  struct Case {
    Point p;
    xcb_window_t expected;
    Rect rect;
  } cases[] = {
      // The button inside the dialog's border: origin (100 + 2 + 20, 50 + 2 + 150).
      {{130, 210}, button, {122, 202, 202, 232}},
      {{110, 60}, dialog, {100, 50, 404, 254}},  // border included
      {{500, 300}, back, {0, 0, 600, 400}},
  };
  for (const Case& k : cases) {
    // The overlay covers all these points and is passed as the window to ignore. At (130, 210) the
    // unmapped window lies above the button and must be passed over as well.
    std::optional<WindowNode> hit = FindWindowAt(tree, k.p, overlay);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, k.expected);
    EXPECT_EQ(hit->rect, k.rect);
  }
  // This point is outside the 600 x 400 window, so only the overlay is there: ignoring it leaves
  // no hit, and ignoring nothing finds it.
  EXPECT_FALSE(FindWindowAt(tree, {620, 450}, overlay));
  EXPECT_EQ(FindWindowAt(tree, {620, 450}, 0)->id, overlay);
  (void)hidden;
}

TEST_F(X11Platform, TheFrozenTreeKnowsProgramWindowsInFramesAndNothingMappedLater) {
  // A window manager's frame holding a program window (WM_STATE, _NET_WM_PID)
  // below a title bar, with a button in the program window.
  const xcb_window_t frame = MakeWindow(root(), 100, 50, 300, 220, true);
  const xcb_window_t client = MakeWindow(frame, 0, 20, 300, 200, true);
  const xcb_window_t button = MakeWindow(client, 10, 150, 80, 30, true);
  // The second argument 0 lets the server create a name it does not know yet, as on a fresh server
  // without a window manager. The reply belongs to the caller and is freed once the atom is copied
  // out.
  auto atom = [&](const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply->atom;
    free(reply);
    return a;
  };
  // The layout ICCCM gives WM_STATE: state 1 (NormalState), then the icon window, here none.
  const uint32_t state[2] = {1, 0};
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, client, atom("WM_STATE"), atom("WM_STATE"), 32,
                      2, state);
  const uint32_t pid = 4242;
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, client, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                      32, 1, &pid);
  xcb_flush(c());
  X11WindowTree live(*m_connection);
  // The snapshot must be taken before the overlay is mapped, or the overlay would be the topmost
  // hit at the tested point.
  CFrozenWindowTree frozen = CFrozenWindowTree::Freeze(live);
  const xcb_window_t overlay = MakeWindow(root(), 0, 0, kW, kH, true);  // mapped afterwards
  xcb_flush(c());

  // No window is ignored here, so only the time of the snapshot keeps the overlay out. The button
  // starts at (100 + 0 + 10, 50 + 20 + 150) = (110, 220).
  std::optional<WindowHit> hit = FindWindowHit(frozen, {120, 230}, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->window.id, button);
  EXPECT_EQ(hit->window.rect, (Rect{110, 220, 190, 250}));
  EXPECT_EQ(hit->topLevel.id, frame);
  EXPECT_EQ(hit->topLevel.rect, (Rect{100, 50, 400, 270}));
  // The frame carries neither property itself. The client area and the process id come from the
  // program window inside it, which starts 20 rows lower.
  EXPECT_EQ(hit->topLevel.client, (Rect{100, 70, 400, 270}));
  EXPECT_EQ(hit->topLevel.pid, 4242u);
  EXPECT_EQ(FindWindowAt(live, {120, 230}, 0)->id, overlay);
}

TEST_F(X11Platform, TheInputGrabWaitsForAnotherProgramsGrabAndLetsGo) {
  const xcb_window_t window = MakeWindow(root(), 0, 0, 200, 100, true);
  // The server grants an active grab per client, so a second connection is enough to stand for
  // another program.
  X11Connection other(m_server.display());
  const xcb_window_t theirs = MakeWindow(root(), 300, 0, 50, 50, true);
  // Both windows mapped before the other connection asks for its grab.
  free(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  // A keyboard held by another client is reported as a status in the reply, not as an X error, so
  // the status has to be read. A missing reply counts as a refusal too.
  auto otherGrabsKeyboard = [&] {
    auto* reply = xcb_grab_keyboard_reply(
        other.get(),
        xcb_grab_keyboard(other.get(), 1, theirs, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    return ok;
  };
  ASSERT_TRUE(otherGrabsKeyboard());  // an open menu of another program
  {
    X11InputGrab grab(c(), window);
    // A refused attempt leaves the object usable: the same grab succeeds below once the keyboard
    // is free.
    EXPECT_FALSE(grab.TryGrab());
    xcb_ungrab_keyboard(other.get(), XCB_CURRENT_TIME);
    xcb_flush(other.get());
    // The server gives no order between requests of two connections. Waiting for this reply makes
    // sure that the release was handled before the next attempt.
    free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
    EXPECT_TRUE(grab.TryGrab());
    EXPECT_TRUE(grab.Held());
    EXPECT_FALSE(otherGrabsKeyboard());
  }
  // Gone with the object: the other program can grab again.
  EXPECT_TRUE(otherGrabsKeyboard());
}

TEST_F(X11Platform, AHotKeyHeldByAnotherClientIsRefusedAndTheOthersWork) {
  // The other program grabs Ctrl+Alt+R first.
  X11Connection other(m_server.display());
  // The separate connection matters: X refuses a key grab when another client holds the same key
  // and modifiers, not when the same client asks again.
  X11GlobalHotKeys theirs(other, {});
  ASSERT_TRUE(theirs.RegisterHotKey(1, kModControl | kModAlt, 'R'));

  X11GlobalHotKeys ours(*m_connection, {});
  EXPECT_FALSE(ours.RegisterHotKey(1001, kModControl | kModAlt, 'R'));
  EXPECT_TRUE(ours.RegisterHotKey(1002, kModControl | kModAlt, 'W'));
  EXPECT_TRUE(ours.RegisterHotKey(1003, kModControl | kModAlt, 0x2C));  // print screen
  EXPECT_TRUE(ours.RegisterHotKey(1004, kModShift | kModWin, 0x7B));    // F12
  EXPECT_FALSE(ours.RegisterHotKey(1005, 0, -28));                      // no such key

  // Once the other program lets go, the combination is free; the refused
  // attempt left no half-made grabs in its way.
  theirs.UnregisterHotKey(1);
  EXPECT_TRUE(ours.RegisterHotKey(1001, kModControl | kModAlt, 'R'));
  // A new object on the other program's connection, so the refusal comes from the grab that ours
  // holds, and the differing ids play no part.
  X11GlobalHotKeys third(other, {});
  EXPECT_FALSE(third.RegisterHotKey(7, kModControl | kModAlt, 'R'));
  ours.UnregisterHotKey(1001);
  EXPECT_TRUE(third.RegisterHotKey(7, kModControl | kModAlt, 'R'));
}

}  // namespace
}  // namespace quillon
