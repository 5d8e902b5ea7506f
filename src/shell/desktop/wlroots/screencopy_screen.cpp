// SPDX-License-Identifier: MIT
#include "shell/desktop/wlroots/screencopy_screen.h"

#include <pixman.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "capture/desktop_geometry.h"
#include "capture/selection_geometry.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace quillon {

namespace {

// One output: what the compositor says of it, and its frame of one grab.
struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdg = nullptr;
  std::string name;
  Rect logical;
  int modeWidth = 0;
  int modeHeight = 0;
  // The frame of the grab under way.
  zwlr_screencopy_frame_v1* frame = nullptr;
  uint32_t format = 0;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool yInverted = false;
  bool ready = false;
  bool failed = false;
  // The mapping the compositor's copy lands in, `size` bytes long. Copies of an Output share this
  // pointer and must be finished with it before EndFrame unmaps it.
  void* data = nullptr;
  size_t size = 0;
  wl_buffer* buffer = nullptr;

  // Gives back what one grab used and clears its flags, while name, geometry and mode stay for the
  // next. The pointers are nulled, so a second call frees nothing; Grab calls it both before a
  // capture and after.
  void EndFrame() {
    if (buffer) wl_buffer_destroy(buffer);
    if (frame) zwlr_screencopy_frame_v1_destroy(frame);
    if (data) munmap(data, size);
    buffer = nullptr;
    frame = nullptr;
    data = nullptr;
    size = 0;
    ready = failed = yInverted = false;
  }
  // Device pixels per logical pixel.
  double Scale() const {
    // Stays 1 while the mode or the logical size is unknown, so the division never meets a zero
    // width. A mode 2560 wide on 1280 logical pixels gives 2.
    return logical.Width() > 0 && modeWidth > 0 ? static_cast<double>(modeWidth) / logical.Width()
                                                : 1;
  }
};

// The formats listed all have 32-bit pixels, which lets Render pass the data as uint32_t. The 0
// for others makes FrameBuffer fail the output before it allocates anything.
pixman_format_code_t PixmanFormat(uint32_t format) {
  switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
      return PIXMAN_a8r8g8b8;
    case WL_SHM_FORMAT_XRGB8888:
      return PIXMAN_x8r8g8b8;
    case WL_SHM_FORMAT_ABGR8888:
      return PIXMAN_a8b8g8r8;
    case WL_SHM_FORMAT_XBGR8888:
      return PIXMAN_x8b8g8r8;
    default:
      return static_cast<pixman_format_code_t>(0);
  }
}

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// Every output whose frame arrived, drawn into a `width` x `height` picture
// of the logical rectangle `area` at `scaleX` and `scaleY` picture pixels per
// logical pixel. Each frame is
// mapped onto its logical rectangle and filtered bilinearly (at its own scale
// that is a plain copy); where no output lies the picture is black. The last
// output the compositor announced is drawn first, as grim draws them: where
// an edge falls inside a picture pixel (a logical size the compositor rounded)
// both outputs blend into it, the first announced on top.
Bitmap Render(const std::vector<Output>& outputs, Rect area, double scaleX, double scaleY,
              int width, int height) {
  if (width <= 0 || height <= 0) return Bitmap{};
  // Without bits of our own, pixman allocates them cleared to zero; that is the black where no
  // output lies.
  Image common(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0));
  if (!common) return Bitmap{};
  for (auto it = outputs.rbegin(); it != outputs.rend(); ++it) {
    const Output& o = *it;
    if (!o.ready || IntersectRect(o.logical, area).IsEmpty()) continue;
    Image frame(pixman_image_create_bits(PixmanFormat(o.format), o.width, o.height,
                                         static_cast<uint32_t*>(o.data), o.stride));
    if (!frame) continue;
    // Frame pixels to picture pixels: about the frame's centre onto the
    // logical rectangle (upside down for an inverted frame), then placed and
    // scaled.
    pixman_f_transform toPicture;
    // Each step applies after the ones before it. The flip has to happen while the frame's centre
    // is at the origin, or an inverted frame would land outside its rectangle. Take a 2560 x 1440
    // frame at logical (1280, 0) to (2560, 720), an area starting at (0, 0) and scale 2: corner
    // (0, 0) goes to (-1280, -720), (-640, -360), (0, 0), (1280, 0) and ends at (2560, 0).
    pixman_f_transform_init_identity(&toPicture);
    pixman_f_transform_translate(&toPicture, nullptr, -o.width / 2.0, -o.height / 2.0);
    pixman_f_transform_scale(&toPicture, nullptr,
                             static_cast<double>(o.logical.Width()) / o.width,
                             static_cast<double>(o.logical.Height()) * (o.yInverted ? -1 : 1) /
                                 o.height);
    pixman_f_transform_translate(&toPicture, nullptr, o.logical.Width() / 2.0,
                                 o.logical.Height() / 2.0);
    pixman_f_transform_translate(&toPicture, nullptr, o.logical.left - area.left,
                                 o.logical.top - area.top);
    pixman_f_transform_scale(&toPicture, nullptr, scaleX, scaleY);
    // Where the frame lands, in whole picture pixels, and whether its edges
    // fall on pixel edges.
    pixman_transform fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &toPicture);
    // Starts inside out, so the first corner sets all four. Every corner is looked at because an
    // inverted frame swaps top and bottom.
    pixman_fixed_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& [cx, cy] : {std::pair{0, 0}, {o.width, 0}, {0, o.height}, {o.width, o.height}}) {
      pixman_vector v{{pixman_int_to_fixed(cx), pixman_int_to_fixed(cy), pixman_fixed_1}};
      pixman_transform_point(&fixed, &v);
      left = std::min(left, v.vector[0]);
      right = std::max(right, v.vector[0]);
      top = std::min(top, v.vector[1]);
      bottom = std::max(bottom, v.vector[1]);
    }
    // A right edge at 2560.5 has a fraction, so the frame is not aligned, and x2 is rounded out to
    // 2561 to draw the half-covered column too.
    const bool aligned = pixman_fixed_frac(left) == 0 && pixman_fixed_frac(right) == 0 &&
                         pixman_fixed_frac(top) == 0 && pixman_fixed_frac(bottom) == 0;
    const int x1 = pixman_fixed_to_int(pixman_fixed_floor(left));
    const int y1 = pixman_fixed_to_int(pixman_fixed_floor(top));
    const int x2 = pixman_fixed_to_int(pixman_fixed_ceil(right));
    const int y2 = pixman_fixed_to_int(pixman_fixed_ceil(bottom));
    // The composite below reads source (0, 0) for picture pixel (x1, y1), so that corner has to
    // become the origin. Pixman wants the map from picture to frame, hence the inverse.
    pixman_f_transform_translate(&toPicture, nullptr, -x1, -y1);
    pixman_f_transform fromPicture;
    pixman_f_transform_invert(&fromPicture, &toPicture);
    pixman_transform_from_pixman_f_transform(&fixed, &fromPicture);
    pixman_image_set_transform(frame.get(), &fixed);
    pixman_image_set_filter(frame.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // SRC replaces what is already drawn, so on a shared edge it would wipe out the neighbour's
    // part of the pixel; OVER lets it show through.
    bool overlapping = false;
    for (const Output& other : outputs)
      if (&other != &o && !IntersectRect(o.logical, other.logical).IsEmpty()) overlapping = true;
    // A plain copy where the frame fills whole pixels on its own; blended
    // where its edge shares a pixel with a neighbour.
    pixman_image_composite32(aligned && !overlapping ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, frame.get(),
                             nullptr, common.get(), 0, 0, 0, 0, x1, y1, x2 - x1, y2 - y1);
  }
  // a8r8g8b8 in memory is B G R A, premultiplied.
  return BitmapFromPremultipliedBgra(
      reinterpret_cast<const uint8_t*>(pixman_image_get_data(common.get())),
      static_cast<size_t>(pixman_image_get_stride(common.get())), width, height);
}

// Left and top need not be 0, since an output may lie left of or above the origin; Render
// subtracts them from each output's position.
Rect Bounds(const std::vector<Output>& outputs) {
  Rect all;
  for (const Output& o : outputs) all = UnionRect(all, o.logical);
  return all;
}

// The densest output sets the scale, so none is shrunk in the common picture: scales 1 and 2 give
// 2, and the first output is enlarged. Scale() is positive, so the fallback to 1 is for an empty
// list.
double LargestScale(const std::vector<Output>& outputs) {
  double scale = 0;
  for (const Output& o : outputs) scale = std::max(scale, o.Scale());
  return scale > 0 ? scale : 1;
}

// Reads the compositor's events until `done` says so; false when the
// connection fails or `timeoutMs` pass first.
bool DispatchUntil(wl_display* display, const std::function<bool()>& done, int timeoutMs) {
  // Fixed once, so events that do not satisfy `done` cannot prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    // Queued events are handled before the clock is looked at, so an answer that is already here
    // counts even with no time left.
    if (wl_display_dispatch_pending(display) < 0) return false;
    if (done()) return true;
    // Preparing a read is refused while events are queued. Once it succeeds, the read must be
    // carried out or cancelled, which is why the timeout path below cancels it.
    while (wl_display_prepare_read(display) != 0)
      if (wl_display_dispatch_pending(display) < 0) return false;
    // Requests sit in a client-side buffer until flushed; without this, poll could wait for the
    // answer to a request never sent.
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    if (wl_display_read_events(display) < 0) return false;
  }
}

// The compositor handles requests in order, so once the sync callback fires, the events it sent in
// answer to earlier requests have been dispatched too.
bool Roundtrip(wl_display* display, int timeoutMs) {
  bool done = false;
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback* callback, uint32_t) {
        *static_cast<bool*>(data) = true;
        wl_callback_destroy(callback);
      }};
  wl_callback* callback = wl_display_sync(display);
  wl_callback_add_listener(callback, &kDone, &done);
  return DispatchUntil(display, [&done] { return done; }, timeoutMs);
}

constexpr int kAnswerMs = 5000;

}  // namespace

// What Global binds from the registry. Each Output has its own allocation because the listeners
// keep its address; held by value, they would be left with a stale one when the vector grows.
struct ScreencopyScreen::Globals {
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  zxdg_output_manager_v1* xdgOutputs = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;

  // Shallow copies that share frame, buffer and mapping with the originals. Only the originals go
  // through EndFrame, and only after the copies have been drawn.
  std::vector<Output> Snapshot() const {
    std::vector<Output> copy;
    for (const auto& o : outputs) copy.push_back(*o);
    return copy;
  }
};

namespace {

// libwayland aborts on an event whose listener entry is null, so events of no interest here still
// get an empty function.
void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
// An output may announce several modes, and only the current one tells the pixels it shows now.
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* o = static_cast<Output*>(data);
  o->modeWidth = width;
  o->modeHeight = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, int32_t) {}
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode,        OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

// Moves the rectangle and keeps its size, as XdgSize keeps its corner, so the two events may come
// in either order. A 1920 wide output moved to x 2560 ends at 4480.
void XdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* o = static_cast<Output*>(data);
  o->logical = Rect{x, y, x + o->logical.Width(), y + o->logical.Height()};
}
void XdgSize(void* data, zxdg_output_v1*, int32_t w, int32_t h) {
  auto* o = static_cast<Output*>(data);
  o->logical.right = o->logical.left + w;
  o->logical.bottom = o->logical.top + h;
}
void XdgDone(void*, zxdg_output_v1*) {}
// The name has to come from here: wl_output sends one only from version 4, and Global binds at
// most version 2.
void XdgName(void* data, zxdg_output_v1*, const char* name) {
  static_cast<Output*>(data)->name = name;
}
void XdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgListener = {XdgPosition, XdgSize, XdgDone, XdgName,
                                              XdgDescription};

// Binding a higher version than announced is a protocol error, hence the std::min calls. An output
// announced after Open is added here too and gets its xdg-output at the next Refresh.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
  auto* g = static_cast<ScreencopyScreen::Globals*>(data);
  if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
    // In version 1 a single buffer event comes, and FrameBuffer asks for the copy right there.
    // Version 3 can offer several and ends them with buffer_done, which kFrameListener does not
    // handle.
    g->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    g->xdgOutputs = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
        registry, name, &zxdg_output_manager_v1_interface, std::min<uint32_t>(version, 3)));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto o = std::make_unique<Output>();
    o->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    g->outputs.push_back(std::move(o));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
                 uint32_t height, uint32_t stride);
void FrameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
  static_cast<Output*>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void FrameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
  static_cast<Output*>(data)->ready = true;
}
void FrameFailed(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<Output*>(data)->failed = true;
}
const zwlr_screencopy_frame_v1_listener kFrameListener = {FrameBuffer, FrameFlags, FrameReady,
                                                          FrameFailed};

// The shared memory the frame is copied into; the shm global travels in the
// output's buffer slot until the buffer is made.
void FrameBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
                 uint32_t height, uint32_t stride) {
  auto* o = static_cast<Output*>(data);
  auto* shm = reinterpret_cast<wl_shm*>(o->buffer);
  // Cleared before the checks below, so that a failing return does not leave the shm global where
  // EndFrame expects a buffer.
  o->buffer = nullptr;
  o->format = format;
  o->width = static_cast<int>(width);
  o->height = static_cast<int>(height);
  o->stride = static_cast<int>(stride);
  // Stride counts bytes per row, padding included: 1080 rows of 7680 bytes make 8294400.
  o->size = static_cast<size_t>(stride) * height;
  if (!PixmanFormat(format) || o->size == 0) {
    o->failed = true;
    return;
  }
  // Memory without a name in the file system. It must be grown to the frame's size before use, as
  // touching a mapping past the file's end raises SIGBUS.
  const int fd = memfd_create("quillon-screencopy", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(o->size)) != 0) {
    if (fd >= 0) close(fd);
    o->size = 0;
    o->failed = true;
    return;
  }
  void* mapped = mmap(nullptr, o->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    o->size = 0;
    o->failed = true;
    return;
  }
  o->data = mapped;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(o->size));
  o->buffer = wl_shm_pool_create_buffer(pool, 0, o->width, o->height, o->stride, format);
  // The buffer keeps the pool's memory alive and the mapping outlives its descriptor, so both can
  // go before the compositor has copied anything.
  wl_shm_pool_destroy(pool);
  close(fd);
  // Only asks for the copy. The pixels may be read once FrameReady has set `ready`.
  zwlr_screencopy_frame_v1_copy(frame, o->buffer);
}

}  // namespace

// Takes two roundtrips. The first announces the globals and binds them; the second, in Refresh,
// brings the modes, positions, sizes and names the new objects send. On failure null is returned,
// and the destructor releases what was bound so far.
std::unique_ptr<ScreencopyScreen> ScreencopyScreen::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<ScreencopyScreen> screen(new ScreencopyScreen(display));
  Globals& g = *screen->m_globals;
  g.registry = wl_display_get_registry(display);
  wl_registry_add_listener(g.registry, &kRegistryListener, &g);
  if (!Roundtrip(display, kAnswerMs) || !g.shm || !g.screencopy || !g.xdgOutputs ||
      g.outputs.empty())
    return nullptr;
  screen->Refresh();
  return screen;
}

ScreencopyScreen::ScreencopyScreen(wl_display* display)
    : m_display(display), m_globals(std::make_unique<Globals>()) {}

// The display goes last because the destroy calls before it still use the connection.
ScreencopyScreen::~ScreencopyScreen() {
  for (const auto& o : m_globals->outputs) {
    o->EndFrame();
    if (o->xdg) zxdg_output_v1_destroy(o->xdg);
    if (o->output) wl_output_destroy(o->output);
  }
  if (m_globals->screencopy) zwlr_screencopy_manager_v1_destroy(m_globals->screencopy);
  if (m_globals->xdgOutputs) zxdg_output_manager_v1_destroy(m_globals->xdgOutputs);
  if (m_globals->shm) wl_shm_destroy(m_globals->shm);
  if (m_globals->registry) wl_registry_destroy(m_globals->registry);
  wl_display_disconnect(m_display);
}

// Creates each output's xdg-output once, but makes the roundtrip every time, so that moves and
// resizes since the last call reach the listeners.
void ScreencopyScreen::Refresh() {
  for (const auto& o : m_globals->outputs) {
    if (o->xdg) continue;
    o->xdg = zxdg_output_manager_v1_get_xdg_output(m_globals->xdgOutputs, o->output);
    zxdg_output_v1_add_listener(o->xdg, &kXdgListener, o.get());
  }
  Roundtrip(m_display, kAnswerMs);
}

// Cut down to whole pixels exactly as Grab does, so Monitors places its rectangles in a picture of
// the same size.
int ScreencopyScreen::Width() const {
  const std::vector<Output> outputs = m_globals->Snapshot();
  return static_cast<int>(Bounds(outputs).Width() * LargestScale(outputs));
}

int ScreencopyScreen::Height() const {
  const std::vector<Output> outputs = m_globals->Snapshot();
  return static_cast<int>(Bounds(outputs).Height() * LargestScale(outputs));
}

std::vector<MonitorInfo> ScreencopyScreen::Monitors() {
  std::vector<LogicalMonitor> logical;
  // The first output counts as primary: logical.empty() holds only before anything has been added.
  for (const auto& o : m_globals->outputs)
    logical.push_back(LogicalMonitor{o->name, o->logical, o->Scale(), logical.empty()});
  std::optional<std::vector<MonitorInfo>> placed = PlaceMonitors(logical, Width(), Height());
  if (placed) return *placed;
  return {MonitorInfo{"screen", Rect{0, 0, Width(), Height()}, true, {}, 1}};
}

// Requests a frame from every output, then lets the listeners fill them while DispatchUntil waits.
// From the frames it draws one picture of the desktop and one of each output alone.
ScreenGrab ScreencopyScreen::Grab() {
  Refresh();
  Globals& g = *m_globals;
  for (const auto& o : g.outputs) {
    o->EndFrame();
    // The 0 leaves the mouse pointer out of the frame.
    o->frame = zwlr_screencopy_manager_v1_capture_output(g.screencopy, 0, o->output);
    o->buffer = reinterpret_cast<wl_buffer*>(g.shm);
    zwlr_screencopy_frame_v1_add_listener(o->frame, &kFrameListener, o.get());
  }
  // A failed output counts as answered, so a refusal is reported without waiting for the timeout.
  const bool answered = DispatchUntil(
      m_display,
      [&g] {
        return std::all_of(g.outputs.begin(), g.outputs.end(),
                           [](const auto& o) { return o->ready || o->failed; });
      },
      kTimeoutMs);
  std::vector<Output> outputs = g.Snapshot();
  ScreenGrab grab;
  const bool allReady =
      std::all_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.ready; });
  // One missing output fails the whole grab; otherwise its place would be black in a picture that
  // looks complete.
  if (!answered || !allReady) {
    for (const auto& o : g.outputs) o->EndFrame();
    return ScreenGrab::Failed(GrabFailure::kRefused,
                              answered ? "the compositor did not copy every output"
                                       : "the compositor did not answer");
  }
  // The desktop at one scale both ways, its size cut down to whole pixels, as
  // grim draws it.
  const Rect bounds = Bounds(outputs);
  // Two outputs of 1920 x 1080 logical pixels side by side, at scales 1 and 2, give bounds of 3840
  // x 1080 and a picture of 7680 x 2160.
  const double scale = LargestScale(outputs);
  grab.picture = Render(outputs, bounds, scale, scale, static_cast<int>(bounds.Width() * scale),
                        static_cast<int>(bounds.Height() * scale));
  for (const Output& o : outputs) {
    // Each output alone at its own scale, each way on its own: its frame as
    // it came, also where the compositor rounded the logical size so that the
    // scale across is not the scale down.
    const double ownX = o.logical.Width() > 0 ? static_cast<double>(o.width) / o.logical.Width() : 1;
    const double ownY =
        o.logical.Height() > 0 ? static_cast<double>(o.height) / o.logical.Height() : 1;
    grab.frames.push_back(
        MonitorFrame{o.name, Render({o}, o.logical, ownX, ownY, o.width, o.height)});
  }
  // Only now, since both kinds of picture above read the mapped frames through the snapshot.
  for (const auto& o : g.outputs) o->EndFrame();
  return grab;
}

}  // namespace quillon
