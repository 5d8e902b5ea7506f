// SPDX-License-Identifier: MIT
#include "capture/capture_routines.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "capture/capture_strings.h"
#include "capture/desktop_geometry.h"
#include "capture/monitor_layout.h"
#include "capture/selection_geometry.h"
#include "codecs/dib.h"
#include "codecs/parallel_bands.h"
#include "codecs/pixel_buffer.h"
#include "document/capture_doc.h"
#include "platform/screen.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

// The part of the desktop a stored rectangle selects, as RGB, converted from each band
// the screen hands over: the desktop's own pixels are never copied whole.
class RgbCutOut final : public GrabSink {
 public:
  explicit RgbCutOut(Rect preset) : m_preset(preset) {}

  // Returns false for two reasons that `started` tells apart: it stays false when the rectangle
  // selects nothing, and is true with an empty `picture` when memory ran out. CutPresetInBands
  // relies on this difference.
  bool Start(int width, int height) override {
    const SelectionResult s = FinishSelection({m_preset.left, m_preset.top},
                                              {m_preset.right, m_preset.bottom}, width, height);
    if (!s.ok()) return false;
    started = true;
    selection = s.selection;
    m_part = s.clipped;
    m_stride = static_cast<size_t>(width) * 4;
    try {
      picture = RgbBuffer::Allocate(m_part.Width(), m_part.Height());
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  void Rows(int first, int count, const uint8_t* pixels) override {
    // Only the rows shared by this band and the selection count: a band of 32 rows from row 64 and
    // a selection of rows 70 to 199 leave rows 70 to 95. Bands wholly above or below are skipped.
    const int top = std::max(first, m_part.top);
    const int end = std::min(first + count, m_part.bottom);
    if (end <= top) return;
    // `from` and `to` count from `top`. Source rows are numbered from the band's first row,
    // picture rows from the selection's top, so y is shifted differently for each. Every y writes
    // only its own picture row.
    ForEachRowBand(end - top, m_stride, [&](int from, int to) {
      for (int y = top + from; y < top + to; ++y)
        DibRowToRgb(pixels + static_cast<size_t>(y - first) * m_stride +
                        static_cast<size_t>(m_part.left) * 4,
                    picture.row(y - m_part.top), picture.width, 32, nullptr, 0);
    });
  }

  bool started = false;  // the rectangle lies on the screen
  Rect selection;
  RgbBuffer picture;  // empty when there was no memory for it

 private:
  Rect m_preset;
  Rect m_part;
  size_t m_stride = 0;
};

// Tells why a grab failed, unless the user has been told already and chose not to go on.
void TellGrabFailure(UserMessages& messages, const ScreenGrab& grab) {
  if (grab.failure != GrabFailure::kDeclined) messages.ShowMessage(GrabFailureMessage(grab));
}

}  // namespace

CCaptureRoutines::CCaptureRoutines(CQuillonCaptureDoc& doc, Screen& screen,
                                   CaptureOverlayRunner& overlay, UserMessages& messages,
                                   std::function<void()> settle)
    : m_doc(doc),
      m_screen(screen),
      m_overlay(overlay),
      m_messages(messages),
      m_settle(std::move(settle)) {}

void CCaptureRoutines::CaptureRegion(bool magnifier) {
  OverlayRequest request;
  request.magnifier = magnifier;
  Run(request);
}

// The preset stays empty, which sends Run to the overlay.
void CCaptureRoutines::CaptureWindow() {
  OverlayRequest request;
  request.windowMode = true;
  request.mask = m_doc.Shade != 0;
  Run(request);
}

// If the stored rectangle has no width, Run falls through to the overlay and the user chooses, as
// in a region capture.
void CCaptureRoutines::CaptureRepeat() {
  OverlayRequest request;
  request.preset = m_doc.m_rcCapture;
  Run(request);
}

void CCaptureRoutines::CaptureMonitor() {
  // The picture first: whatever finds the pointer must not be in it.
  std::optional<ScreenGrab> grab = Freeze();
  if (!grab) return;
  const std::vector<MonitorInfo> monitors = m_screen.Monitors();
  const MonitorInfo* monitor = nullptr;
  std::optional<Point> pointer = m_screen.Pointer();
  // The overlay is asked only when the screen cannot tell where the pointer is.
  if (!pointer) pointer = m_overlay.LocatePointer(monitors);
  if (pointer) monitor = MonitorAt(monitors, *pointer);
  // Fallbacks while no monitor is found: the first primary one, then the first in the list, and
  // with an empty list the whole screen. `monitor` points into `monitors`, which must outlive it.
  for (const MonitorInfo& m : monitors)
    if (!monitor && m.primary) monitor = &m;
  if (!monitor && !monitors.empty()) monitor = &monitors.front();
  // Stored before the cut, so the rectangle is kept even if CutPreset takes nothing. A failed grab
  // has already returned and leaves the old one.
  m_doc.m_rcCapture = monitor ? monitor->rect : ScreenRect();
  CutPreset(*grab, monitors, m_doc.m_rcCapture);
}

Rect CCaptureRoutines::ScreenRect() { return Rect{0, 0, m_screen.Width(), m_screen.Height()}; }

std::optional<ScreenGrab> CCaptureRoutines::Freeze() {
  // Calling an empty std::function would throw, hence the test.
  if (m_settle) m_settle();
  ScreenGrab grab = m_screen.Grab();
  // Set on every grab, so a success clears the flag an earlier failure left for LastGrabFailed.
  m_bGrabFailed = !grab.ok();
  if (m_bGrabFailed) {
    TellGrabFailure(m_messages, grab);
    return std::nullopt;
  }
  return grab;
}

// Two rectangles come out of the selection: the clipped one is cut from the picture, the other is
// handed to Accept to be stored. A preset that selects nothing ends silently; a cut that is not
// possible exactly is reported, and neither replaces the document's source.
void CCaptureRoutines::CutPreset(const ScreenGrab& grab, const std::vector<MonitorInfo>& monitors,
                                 Rect preset) {
  SelectionResult s = FinishSelection({preset.left, preset.top}, {preset.right, preset.bottom},
                                      grab.picture.width, grab.picture.height);
  if (!s.ok()) return;
  Bitmap cut = CutRegion(grab.picture, monitors, grab.frames, s.clipped);
  if (cut.empty())
    m_messages.ShowMessage(capture_text::kRegionNotExact);
  else
    Accept(s.selection, cut);
}

void CCaptureRoutines::CutPresetInBands(Rect preset) {
  if (m_settle) m_settle();
  // The rectangle's pixels are converted band by band as the screen hands them over:
  // the desktop's own pixels are never copied whole.
  RgbCutOut part(preset);
  const ScreenGrab grab = m_screen.GrabInto(part);
  // The pixels went to `part`, so success is read from the failure code. A grab that worked while
  // `started` is false means the rectangle selected nothing, which passes without a message as in
  // CutPreset.
  m_bGrabFailed = grab.failure != GrabFailure::kNone;
  if (m_bGrabFailed) {
    TellGrabFailure(m_messages, grab);
  } else if (part.started) {
    m_doc.m_rcCapture = part.selection;
    if (part.picture.empty())
      m_doc.UpdateAllViews(nullptr);  // no memory for it, as SetSourceImage does
    else
      m_doc.ReplaceSource(std::move(part.picture));
  }
}

void CCaptureRoutines::Run(const OverlayRequest& request) {
  // A stored rectangle (right differs from left) is taken without asking.
  if (request.preset.right != request.preset.left) {
    if (m_screen.GrabsInBands()) {
      CutPresetInBands(request.preset);
    } else if (std::optional<ScreenGrab> grab = Freeze()) {
      CutPreset(*grab, m_screen.Monitors(), request.preset);
    }
    return;
  }
  std::optional<ScreenGrab> grab = Freeze();
  if (!grab) return;
  OverlayRequest interactive = request;
  // A preset without width may still hold other coordinates; the overlay gets a cleared one.
  interactive.preset = Rect{};
  interactive.monitors = m_screen.Monitors();
  // The grab is used up here: its frames move into the request and its picture into the overlay,
  // so nothing may read either afterwards.
  interactive.frames = std::move(grab->frames);
  OverlayOutcome outcome = m_overlay.RunOverlay(interactive, std::move(grab->picture));
  // An outcome with neither flag set changes nothing: the document, its rectangle and the last
  // window title stay as they were.
  if (outcome.ok) Accept(outcome.result, outcome.picture, std::move(outcome.title));
  if (outcome.notExact) m_messages.ShowMessage(capture_text::kRegionNotExact);
}

// Callers that pass no title clear the one left by an earlier window capture. The rectangle is
// stored before the document receives its new source.
void CCaptureRoutines::Accept(Rect result, const Bitmap& picture, std::string title) {
  m_strTitle = std::move(title);
  m_doc.m_rcCapture = result;
  m_doc.SetSourceImage(picture);
}

std::string GrabFailureMessage(const ScreenGrab& grab) {
  namespace t = capture_text;
  const std::string text = t::kGrabFailed;
  switch (grab.failure) {
    case GrabFailure::kNoDisplay:
      return text + t::kGrabNoServer;
    case GrabFailure::kAllBlack:
      return text + t::kGrabAllBlack;
    case GrabFailure::kNoPortal:
      return text + t::kGrabNoPortal;
    case GrabFailure::kCancelled:
      return text + t::kGrabCancelled;
    case GrabFailure::kTimedOut:
      return text + t::kGrabTimedOut;
    case GrabFailure::kXwayland:
      return text + t::kGrabXwayland;
    case GrabFailure::kNoPicturesFolder:
      return text + t::kGrabNoPicturesFolder;
    case GrabFailure::kPermissionDenied:
      return text + t::kGnomeDenied;
    case GrabFailure::kPermissionUnanswered:
      return text + t::kGnomeUnanswered;
    case GrabFailure::kPortalRefused:
      return text + t::kGrabPortalRefused + "（" + grab.detail + "）。";
    case GrabFailure::kNone:
    case GrabFailure::kDeclined:
    case GrabFailure::kRefused:
      break;
  }
  // Reached by the three cases that break out of the switch. This text and the refused portal's
  // are completed with the grab's detail in brackets; the other messages are whole sentences
  // already.
  return text + t::kGrabRefused + "（" + grab.detail + "）。";
}

}  // namespace quillon
