// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/screen.h"

namespace quillon {

class X11Connection;

// The X screen (the root window, all monitors) grabbed through shared memory
// where the server offers MIT-SHM, otherwise with a plain GetImage.
class X11Screen : public Screen {
 public:
  enum class Method { kAuto, kGetImage };
  explicit X11Screen(X11Connection& connection, Method method = Method::kAuto);
  ~X11Screen() override;
  X11Screen(const X11Screen&) = delete;
  X11Screen& operator=(const X11Screen&) = delete;

  int Width() const override;
  int Height() const override;
  ScreenGrab Grab() override;
  // In bands of about a MiB, with the server grabbed meanwhile.
  ScreenGrab GrabInto(GrabSink& sink) override;
  bool GrabsInBands() const override { return true; }
  // RandR's monitors, or the Xinerama heads where those are more.
  std::vector<MonitorInfo> Monitors() override;
  std::optional<Point> Pointer() override;

  // Tells the screen whether the session is a Wayland desktop (its X server
  // is then Xwayland, which the screen also finds out itself) and whether X11
  // was asked for on purpose there. Not on purpose, every grab is refused;
  // on purpose, an all-black picture is.
  void SetWaylandDesktop(bool waylandDesktop, bool onPurpose);

  // Whether the last grab went through shared memory.
  bool UsedSharedMemory() const { return m_usedShm; }

 private:
  struct Segment;
  struct Format {
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    bool lsbFirst = true;
    uint32_t red = 0, green = 0, blue = 0;
  };
  bool FindFormat();
  // Rows y .. y + rows - 1 as the server sends them, handed to `take`: through shared
  // memory when the grab's first band could use it, else with a plain GetImage.
  ScreenGrab FetchRows(int y, int w, int rows, const std::function<void(const uint8_t*)>& take);
  ScreenGrab FetchRowsWithShm(int y, int w, int rows,
                              const std::function<void(const uint8_t*)>& take);
  // The server's rows as B G R X: `data` itself when it is, else converted.
  const uint8_t* ToBgrx(const uint8_t* data, int w, int rows,
                        std::vector<uint8_t>& converted) const;
  size_t BytesPerLine(int w) const;
  bool ServerIsXwayland();
  std::vector<MonitorInfo> RandrMonitors();
  std::vector<MonitorInfo> XineramaHeads();

  X11Connection& m_connection;
  Method m_method;
  Format m_format;
  bool m_formatKnown = false;
  bool m_shmAvailable = false;
  bool m_usedShm = false;
  bool m_xwayland = false;
  bool m_xwaylandOnPurpose = false;
  std::unique_ptr<Segment> m_segment;
};

// True when no pixel of the picture has any colour (every B, G and R byte 0).
bool IsAllBlack(const Bitmap& picture);

}  // namespace quillon
