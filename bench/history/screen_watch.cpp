// SPDX-License-Identifier: MIT
// Waits until the screen shows given colours at given points, asking the X
// server for those pixels alone (a root grab of a few pixels, so polling costs
// little even on a 4K screen):  screen_watch X,Y,RRGGBB ...
// Prints "watching" once connected, then, when every point shows its colour,
// "shown MS" (the moment seen, in milliseconds of CLOCK_MONOTONIC, the clock of
// Python's time.monotonic) and exits 0; exits 1 after 30 s.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Point {
  int16_t x = 0;
  int16_t y = 0;
  uint32_t rgb = 0;
};

// The colour at one point of the root window as 0xRRGGBB (24- and 32-bit visuals).
bool ColourAt(xcb_connection_t* c, xcb_window_t root, const Point& p, uint32_t& rgb) {
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
      xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, p.x, p.y, 1, 1, ~0u),
                          nullptr),
      &std::free);
  if (!image || xcb_get_image_data_length(image.get()) < 4) return false;
  const uint8_t* bgrx = xcb_get_image_data(image.get());
  rgb = uint32_t{bgrx[2]} << 16 | uint32_t{bgrx[1]} << 8 | bgrx[0];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Point> points;
  for (int i = 1; i < argc; ++i) {
    int x = 0, y = 0;
    unsigned rgb = 0;
    if (std::sscanf(argv[i], "%d,%d,%x", &x, &y, &rgb) != 3) return 2;
    points.push_back(Point{static_cast<int16_t>(x), static_cast<int16_t>(y), rgb});
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::printf("watching\n");
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    bool all = true;
    for (const Point& p : points) {
      uint32_t rgb = 0;
      all = ColourAt(c, root, p, rgb) && rgb == p.rgb && all;
    }
    const auto now = std::chrono::steady_clock::now();
    if (all) {
      std::printf("shown %.3f\n",
                  std::chrono::duration<double, std::milli>(now.time_since_epoch()).count());
      xcb_disconnect(c);
      return 0;
    }
    if (now - start > std::chrono::seconds(30)) break;
  }
  xcb_disconnect(c);
  return 1;
}
