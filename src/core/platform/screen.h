// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace quillon {

// One monitor of the desktop: where its pixels lie in the picture of the
// whole desktop (`rect`), and, where the desktop lays monitors out in logical
// pixels (Wayland), its logical rectangle and its own scale (device pixels
// per logical pixel). An empty logical rectangle means the picture's pixels
// are the monitor's own (an X server).
struct MonitorInfo {
  std::string name;
  Rect rect;
  bool primary = false;
  Rect logical;
  double scale = 1;
};

// One monitor's frame in its own device pixels, where a back end delivers
// them apart from the desktop's picture (a compositor with monitors of
// different scales draws the whole desktop at the largest).
struct MonitorFrame {
  std::string name;
  Bitmap pixels;
};

// Why a grab gave no picture.
enum class GrabFailure {
  kNone,
  kNoDisplay,      // no connection to a display server
  kRefused,        // the server did not hand over the pixels
  kAllBlack,       // only black came back from a server known to hide the screen
  kNoPortal,       // the desktop offers no screenshot portal
  kCancelled,      // the portal's request was cancelled (by the user, or the desktop)
  kPortalRefused,  // the portal refused or failed
  kTimedOut,       // the desktop did not answer in time
  kXwayland,       // the X server is Xwayland: it shows only the desktop's X programs
  kNoPicturesFolder,     // the portal saves into a pictures folder that does not exist
  kPermissionDenied,     // the desktop's stored answer is "no"
  kPermissionUnanswered, // the desktop's question went unanswered until it gave up
  kDeclined,       // the user was told why and chose not to go on: nothing more to say
};

// The outcome of a screen grab: the picture, or an empty picture and the
// reason it could not be taken.
struct ScreenGrab {
  Bitmap picture;
  GrabFailure failure = GrabFailure::kNone;
  std::string detail;  // what went wrong, for diagnostics
  // The monitors' own frames, where the back end has them; empty otherwise.
  std::vector<MonitorFrame> frames;

  bool ok() const { return failure == GrabFailure::kNone && !picture.empty(); }
  static ScreenGrab Failed(GrabFailure why, std::string detail) {
    return ScreenGrab{{}, why, std::move(detail), {}};
  }
};

// Takes a frozen desktop in bands of rows from the top: Start(width, height) first,
// which may decline (false: nothing more comes), then Rows(first, count, pixels) for
// each band, B, G, R, X pixels with a stride of width x 4, valid during the call.
class GrabSink {
 public:
  virtual ~GrabSink() = default;
  virtual bool Start(int width, int height) = 0;
  virtual void Rows(int first, int count, const uint8_t* pixels) = 0;
};

// The whole desktop (every monitor) as one picture in device pixels.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A frozen copy of every pixel of the desktop.
  virtual ScreenGrab Grab() = 0;
  // The same frozen desktop handed to `sink` band by band, so a caller that converts
  // the pixels never holds a second full copy of them. The result carries no picture;
  // its failure says whether the grab failed. By default Grab()'s picture is one band.
  virtual ScreenGrab GrabInto(GrabSink& sink) {
    ScreenGrab grab = Grab();
    if (!grab.ok()) return grab.failure == GrabFailure::kNone
                               ? ScreenGrab::Failed(GrabFailure::kRefused, "no picture")
                               : ScreenGrab::Failed(grab.failure, std::move(grab.detail));
    if (sink.Start(grab.picture.width, grab.picture.height))
      sink.Rows(0, grab.picture.height, grab.picture.pixels.data());
    return ScreenGrab{};
  }
  // Whether GrabInto hands over the desktop itself, band by band, in one space of
  // device pixels with no monitor frames apart: then a stored rectangle can be cut
  // from the bands as they come.
  virtual bool GrabsInBands() const { return false; }
  // Where the monitors lie; one monitor covering the screen when unknown.
  virtual std::vector<MonitorInfo> Monitors() = 0;
  // Where the pointer is on the desktop; nothing when that cannot be known.
  virtual std::optional<Point> Pointer() { return std::nullopt; }
};

}  // namespace quillon
