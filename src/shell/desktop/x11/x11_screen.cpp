// SPDX-License-Identifier: MIT
#include "shell/desktop/x11/x11_screen.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "capture/monitor_layout.h"
#include "codecs/pixel_buffer.h"
#include "shell/desktop/x11/x11_connection.h"

namespace quillon {

// A shared-memory segment attached to this process and to the server.
struct X11Screen::Segment {
  xcb_connection_t* connection = nullptr;
  xcb_shm_seg_t seg = 0;
  int id = -1;
  uint8_t* data = nullptr;
  size_t size = 0;

  ~Segment() {
    // seg is set only once the server has attached and data only once shmat worked, so a segment
    // given up half way undoes just what was done.
    if (seg) xcb_shm_detach(connection, seg);
    if (data) shmdt(data);
  }
};

namespace {

// The shift and width of a channel mask, for pixels that are not B G R X.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(uint32_t mask) {
    if (mask == 0) return;
    // The red mask 0xF800 of a 16-bit pixel gives shift 11 and width 5. Counting bits yields the
    // width because a mask is taken to be one unbroken run.
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
  }
  uint8_t Of(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint64_t v = (pixel >> shift) & max;
    // Wide channels keep their top eight bits: 1023 of 10 bits becomes 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Narrow channels are scaled with rounding: 16 of 5 bits becomes (16 * 255 + 15) / 31 = 132.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);  // full scale stays 255
  }
};

ScreenGrab Refused(const char* what) { return ScreenGrab::Failed(GrabFailure::kRefused, what); }

bool HasExtension(xcb_connection_t* c, xcb_extension_t* extension) {
  // xcb keeps this reply in its own cache, so it must not be freed.
  const xcb_query_extension_reply_t* reply = xcb_get_extension_data(c, extension);
  return reply && reply->present;
}

}  // namespace

X11Screen::X11Screen(X11Connection& connection, Method method)
    : m_connection(connection), m_method(method) {
  if (!m_connection.ok()) return;
  m_formatKnown = FindFormat();
  if (m_method == Method::kAuto) m_shmAvailable = HasExtension(m_connection.get(), &xcb_shm_id);
  m_xwayland = ServerIsXwayland();
}

X11Screen::~X11Screen() = default;

// Joins two tables of the connection setup: the pixmap formats give the pixel size and line
// padding for the root's depth, the visuals give the colour masks of the root's visual. Both must
// be found.
bool X11Screen::FindFormat() {
  const xcb_setup_t* setup = xcb_get_setup(m_connection.get());
  const xcb_screen_t* screen = m_connection.screen();
  m_format.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  bool found = false;
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f)) {
    if (f.data->depth == screen->root_depth) {
      m_format.bitsPerPixel = f.data->bits_per_pixel;
      m_format.scanlinePad = f.data->scanline_pad;
      found = true;
    }
  }
  bool visual = false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem;
       xcb_depth_next(&d)) {
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v)) {
      if (v.data->visual_id == screen->root_visual) {
        m_format.red = v.data->red_mask;
        m_format.green = v.data->green_mask;
        m_format.blue = v.data->blue_mask;
        visual = true;
      }
    }
  }
  const int bpp = m_format.bitsPerPixel;
  // ToBgrx reads whole bytes, at most four to a pixel, and BytesPerLine divides by the padding, so
  // other sizes and a padding of zero are turned down here.
  return found && visual && (bpp == 16 || bpp == 24 || bpp == 32) && m_format.scanlinePad >= 8;
}

// This is the size from the connection's setup data, which does not follow a later resize;
// GrabInto asks the server for the current one.
int X11Screen::Width() const {
  return m_connection.ok() ? m_connection.screen()->width_in_pixels : 0;
}

int X11Screen::Height() const {
  return m_connection.ok() ? m_connection.screen()->height_in_pixels : 0;
}

// Lines are rounded up to the server's padding: 5 pixels of 24 bits are 120 bits, which a padding
// of 32 makes 128, so 16 bytes with one unused.
size_t X11Screen::BytesPerLine(int w) const {
  const size_t bits = static_cast<size_t>(w) * static_cast<size_t>(m_format.bitsPerPixel);
  const size_t pad = static_cast<size_t>(m_format.scanlinePad);
  return (bits + pad - 1) / pad * pad / 8;
}

namespace {

// Rows fetched per request: about a MiB, so the shared segment and a plain reply stay
// small whatever the screen's size, and each band is still in the cache when it is
// converted.
constexpr size_t kBandBytes = size_t{1} << 20;

// Collects the bands into one device picture.
class BitmapSink final : public GrabSink {
 public:
  explicit BitmapSink(Bitmap& out) : m_out(out) {}
  // The whole picture is allocated before the first band, so Rows can copy each band straight to
  // its place.
  bool Start(int width, int height) override {
    m_out.width = width;
    m_out.height = height;
    m_out.pixels.resize(m_out.stride() * static_cast<size_t>(height));
    return true;
  }
  void Rows(int first, int count, const uint8_t* pixels) override {
    std::memcpy(m_out.row(first), pixels, m_out.stride() * static_cast<size_t>(count));
  }

 private:
  Bitmap& m_out;
};

// Whether any of `count` B G R X pixels has a colour.
bool AnyColour(const uint8_t* p, size_t count) {
  uint32_t any = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, p + i * 4, 4);
    any |= v;
    // The pixels are or-ed together and tested only once in 4096, which keeps the loop cheap and
    // still stops early on an ordinary picture. The mask leaves out the X byte, which may hold
    // anything.
    if ((i & 0xFFF) == 0xFFF && (any & 0x00FFFFFFu)) return true;
  }
  return (any & 0x00FFFFFFu) != 0;
}

}  // namespace

// GrabInto's own result carries only success or failure; the pixels arrive in grab through the
// sink. On failure the partly filled picture is dropped and the outcome returned instead.
ScreenGrab X11Screen::Grab() {
  ScreenGrab grab;
  BitmapSink sink(grab.picture);
  ScreenGrab outcome = GrabInto(sink);
  if (outcome.failure != GrabFailure::kNone) return outcome;
  return grab;
}

// Checks everything that can be refused before the sink hears of the grab, then fetches the screen
// in bands from top to bottom. A failure can still come after some or even all rows were
// delivered, so what the sink holds counts only when the result is kNone.
ScreenGrab X11Screen::GrabInto(GrabSink& sink) {
  m_usedShm = false;
  if (!m_connection.ok()) return ScreenGrab::Failed(GrabFailure::kNoDisplay, m_connection.error());
  if (!m_formatKnown) return Refused("the screen's pixel format is not supported");
  xcb_connection_t* c = m_connection.get();
  // The root may have been resized (RandR) since the connection was made.
  XcbReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, m_connection.root()), nullptr));
  if (!geometry) return Refused("the X server did not report the screen size");
  const int w = geometry->width;
  const int h = geometry->height;
  if (ImageBytes(w, h, 4) == 0) return Refused("the screen is too large");
  // Through Xwayland only the X programs of the desktop can be seen: refused
  // unless asked for on purpose, and then only a readable picture counts.
  if (m_xwayland && !m_xwaylandOnPurpose)
    return ScreenGrab::Failed(GrabFailure::kXwayland, "the X server is Xwayland");
  // A sink that declines the size ends the grab without a failure and gets no rows.
  if (!sink.Start(w, h)) return ScreenGrab{};
  // At 1920 x 1080 with 32 bits a line is 7680 bytes, so a band has 1048576 / 7680 = 136 rows and
  // the picture takes 8 bands, the last of 128 rows. A line longer than a band still gives one
  // row.
  const int bandRows =
      static_cast<int>(std::clamp<size_t>(kBandBytes / BytesPerLine(w), 1, static_cast<size_t>(h)));
  // While the server is grabbed it draws for no other client, so the bands make one
  // frozen picture as a single request would.
  xcb_grab_server(c);
  ScreenGrab outcome;
  bool colour = false;
  std::vector<uint8_t> converted;
  for (int y = 0; y < h && outcome.failure == GrabFailure::kNone; y += bandRows) {
    const int rows = std::min(bandRows, h - y);
    // The callback runs while the server is grabbed, so a sink that waited there for another X
    // client would wait for good.
    outcome = FetchRows(y, w, rows, [&](const uint8_t* data) {
      const uint8_t* bgrx = ToBgrx(data, w, rows, converted);
      // Only Xwayland needs the test for black, and one coloured band settles it for the whole
      // picture.
      if (m_xwayland && !colour) colour = AnyColour(bgrx, static_cast<size_t>(w) * rows);
      sink.Rows(y, rows, bgrx);
    });
  }
  xcb_ungrab_server(c);
  // Without the flush the release could sit in xcb's buffer while every other client stays frozen.
  xcb_flush(c);
  if (outcome.failure != GrabFailure::kNone) return outcome;
  // Xwayland hands out black for everything but its own X programs instead
  // of refusing: that is no picture of the screen. On other servers a black
  // screen is what is there.
  if (m_xwayland && !colour)
    return ScreenGrab::Failed(GrabFailure::kXwayland, "the server sent only black");
  return ScreenGrab{};
}

void X11Screen::SetWaylandDesktop(bool waylandDesktop, bool onPurpose) {
  // The mark only ever gets set: passing false does not undo what the constructor found out from
  // the output names.
  m_xwayland = m_xwayland || waylandDesktop;
  m_xwaylandOnPurpose = onPurpose;
}

bool X11Screen::ServerIsXwayland() {
  // Xwayland names its outputs after itself (XWAYLAND0, …); a Wayland
  // compositor started without a session type is found that way too.
  for (const MonitorInfo& m : RandrMonitors())
    if (m.name.rfind("XWAYLAND", 0) == 0) return true;
  return false;
}

// Shared memory is tried on the first band, and later bands use it only while it keeps working. A
// failed attempt never calls take, so the plain request below can fetch the same band without
// delivering it twice.
ScreenGrab X11Screen::FetchRows(int y, int w, int rows,
                                const std::function<void(const uint8_t*)>& take) {
  if (m_usedShm || (y == 0 && m_shmAvailable)) {
    if (ScreenGrab shm = FetchRowsWithShm(y, w, rows, take); shm.failure == GrabFailure::kNone) {
      m_usedShm = true;
      return shm;
    }
    // The rest of this grab asks plainly.
    m_usedShm = false;
  }
  xcb_connection_t* c = m_connection.get();
  XcbReply<xcb_get_image_reply_t> reply(
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection.root(), 0,
                                        static_cast<int16_t>(y), static_cast<uint16_t>(w),
                                        static_cast<uint16_t>(rows),
                                        std::numeric_limits<uint32_t>::max()),
                          nullptr));
  if (!reply) return Refused("the X server refused to copy the screen");
  // take reads full padded lines, so a short reply must be caught before the data is handed over.
  if (static_cast<size_t>(xcb_get_image_data_length(reply.get())) <
      BytesPerLine(w) * static_cast<size_t>(rows))
    return Refused("the X server sent too few pixels");
  take(xcb_get_image_data(reply.get()));
  return ScreenGrab{};
}

// The server writes the band into the shared segment and the reply only says that it is done. The
// pixels stay valid until the next band overwrites them, so take must finish with them before it
// returns.
ScreenGrab X11Screen::FetchRowsWithShm(int y, int w, int rows,
                                       const std::function<void(const uint8_t*)>& take) {
  xcb_connection_t* c = m_connection.get();
  const size_t size = BytesPerLine(w) * static_cast<size_t>(rows);
  // The segment is kept between bands and grabs and replaced only when too small; a shorter last
  // band fits in the one already there.
  if (!m_segment || m_segment->size < size) {
    m_segment.reset();
    auto segment = std::make_unique<Segment>();
    segment->connection = c;
    segment->id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment->id < 0) return Refused("no shared memory");
    void* addr = shmat(segment->id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
      shmctl(segment->id, IPC_RMID, nullptr);
      return Refused("no shared memory");
    }
    segment->data = static_cast<uint8_t*>(addr);
    segment->size = size;
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    // The last argument, 0, asks for a writable attachment, since it is the server that fills the
    // memory. The check waits for the answer, so the removal below comes after the server's
    // attempt to attach.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_shm_attach_checked(c, seg, static_cast<uint32_t>(segment->id), 0)));
    // Once both sides are attached the segment can be marked for removal, so
    // it goes away with the process whatever happens.
    shmctl(segment->id, IPC_RMID, nullptr);
    if (error) return Refused("the X server cannot share memory with us");
    // Only a segment attached on both sides gets into m_segment; on the error path seg is still 0,
    // so the destructor detaches this process alone.
    segment->seg = seg;
    m_segment = std::move(segment);
  }
  XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
      c,
      xcb_shm_get_image(c, m_connection.root(), 0, static_cast<int16_t>(y),
                        static_cast<uint16_t>(w), static_cast<uint16_t>(rows),
                        std::numeric_limits<uint32_t>::max(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                        m_segment->seg, 0),
      nullptr));
  if (!reply) return Refused("the X server refused to copy the screen");
  take(m_segment->data);
  return ScreenGrab{};
}

// Returns either data itself or the buffer in converted, which the next band overwrites, so the
// result is good only until the next call and only while both live.
const uint8_t* X11Screen::ToBgrx(const uint8_t* data, int w, int rows,
                                 std::vector<uint8_t>& converted) const {
  const Format& f = m_format;
  // The usual format is already B G R X with no padding: handed on as it is.
  if (f.bitsPerPixel == 32 && f.lsbFirst && f.red == 0xff0000 && f.green == 0xff00 &&
      f.blue == 0xff)
    return data;
  const size_t line = BytesPerLine(w);
  converted.resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(rows));
  const Channel red(f.red), green(f.green), blue(f.blue);
  const int bytes = f.bitsPerPixel / 8;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* src = data + line * static_cast<size_t>(y);
    uint8_t* dst = converted.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, src += bytes, dst += 4) {
      // The bytes are put together in the server's order, whatever this machine's is. The 16-bit
      // pixel F8 00 sent most significant byte first becomes 0xF800; with the mask 0xF800 red is
      // 31 of 31, and B G R X comes out as 00 00 FF 00.
      uint32_t pixel = 0;
      for (int i = 0; i < bytes; ++i)
        pixel |= static_cast<uint32_t>(src[f.lsbFirst ? i : bytes - 1 - i]) << (8 * i);
      dst[0] = blue.Of(pixel);
      dst[1] = green.Of(pixel);
      dst[2] = red.Of(pixel);
      dst[3] = 0;
    }
  }
  return converted.data();
}

std::vector<MonitorInfo> X11Screen::RandrMonitors() {
  std::vector<MonitorInfo> monitors;
  xcb_connection_t* c = m_connection.get();
  if (!HasExtension(c, &xcb_randr_id)) return monitors;
  XcbReply<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
  // The monitor list came with RandR 1.5; on an older server the result is empty and Monitors()
  // still has the Xinerama heads to offer.
  if (!version || (version->major_version == 1 && version->minor_version < 5)) return monitors;
  XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
      c, xcb_randr_get_monitors(c, m_connection.root(), 1), nullptr));
  if (!reply) return monitors;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    MonitorInfo m;
    // Right and bottom lie just past the last pixel: a 1920 x 1080 monitor to the right of another
    // of that size is 1920, 0, 3840, 1080.
    m.rect = Rect{it.data->x, it.data->y, it.data->x + it.data->width,
                  it.data->y + it.data->height};
    m.primary = it.data->primary != 0;
    XcbReply<xcb_get_atom_name_reply_t> name(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->name), nullptr));
    // The name is an atom that takes a request of its own and comes without a terminating zero,
    // hence the length. If that request fails the monitor is kept, unnamed.
    if (name)
      m.name.assign(xcb_get_atom_name_name(name.get()),
                    static_cast<size_t>(xcb_get_atom_name_name_length(name.get())));
    monitors.push_back(std::move(m));
  }
  return monitors;
}

std::vector<MonitorInfo> X11Screen::XineramaHeads() {
  std::vector<MonitorInfo> heads;
  xcb_connection_t* c = m_connection.get();
  if (!HasExtension(c, &xcb_xinerama_id)) return heads;
  XcbReply<xcb_xinerama_is_active_reply_t> active(
      xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr));
  // The extension can be present but switched off, and then its heads are not used.
  if (!active || !active->state) return heads;
  XcbReply<xcb_xinerama_query_screens_reply_t> screens(
      xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr));
  if (!screens) return heads;
  // Xinerama gives its heads no names and marks none as primary, so they are called head0, head1
  // and so on, and the first counts as primary.
  int n = 0;
  for (auto it = xcb_xinerama_query_screens_screen_info_iterator(screens.get()); it.rem;
       xcb_xinerama_screen_info_next(&it), ++n)
    heads.push_back(MonitorInfo{"head" + std::to_string(n),
                                Rect{it.data->x_org, it.data->y_org,
                                     it.data->x_org + it.data->width,
                                     it.data->y_org + it.data->height},
                                n == 0, Rect{}, 1});
  return heads;
}

std::vector<MonitorInfo> X11Screen::Monitors() {
  if (!m_connection.ok()) return {};
  // Both lists may be empty, so the rectangle of the whole screen goes along as well.
  return ChooseMonitors(RandrMonitors(), XineramaHeads(), Rect{0, 0, Width(), Height()});
}

std::optional<Point> X11Screen::Pointer() {
  if (!m_connection.ok()) return std::nullopt;
  xcb_connection_t* c = m_connection.get();
  XcbReply<xcb_query_pointer_reply_t> reply(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr));
  // With the pointer on another screen of the same display the coordinates belong to that screen's
  // root, so there is no position to give.
  if (!reply || !reply->same_screen) return std::nullopt;
  return Point{reply->root_x, reply->root_y};
}

// The fourth byte of each pixel is ignored, and a picture without pixels counts as black.
bool IsAllBlack(const Bitmap& picture) {
  return !AnyColour(picture.pixels.data(), picture.pixels.size() / 4);
}

}  // namespace quillon
