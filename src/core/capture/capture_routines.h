// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace quillon {

class CQuillonCaptureDoc;
class UserMessages;

// What the capture commands run when a capture timer fires.
class CaptureRoutines {
 public:
  virtual ~CaptureRoutines() = default;
  virtual void CaptureRegion(bool magnifier) = 0;
  virtual void CaptureWindow() = 0;
  virtual void CaptureRepeat() = 0;
  // The monitor under the pointer, silently.
  virtual void CaptureMonitor() = 0;
  // The whole screen, which a full-screen capture stores as its rectangle.
  virtual Rect ScreenRect() = 0;
  // Whether the last capture found no picture of the screen to choose from
  // (reported already): then there is nothing new to save.
  virtual bool LastGrabFailed() const { return false; }
  // The title of the window the last capture took; empty for other captures
  // and where unknown.
  virtual std::string LastWindowTitle() const { return {}; }
};

// The overlay's inputs and outcome, as the routines use them.
struct OverlayRequest {
  Rect preset;
  std::vector<MonitorInfo> monitors;  // of the frozen desktop
  std::vector<MonitorFrame> frames;   // the monitors' own pixels, where delivered
  bool windowMode = false;
  bool magnifier = false;
  bool mask = false;
};
struct OverlayOutcome {
  bool ok = false;
  Rect result;     // the selection, normalised, not clipped
  Bitmap picture;  // the selected part of the frozen picture
  // The selection could not be cut exactly (see CutRegion): nothing was taken.
  bool notExact = false;
  std::string title{};  // of the window picked, where known
};

// Shows the interactive overlay over a frozen picture of the screen.
class CaptureOverlayRunner {
 public:
  virtual ~CaptureOverlayRunner() = default;
  virtual OverlayOutcome RunOverlay(const OverlayRequest& request, Bitmap frozen) = 0;
  // Where the pointer is, as a pixel of the picture the monitors lie in, on
  // a desktop whose screen cannot say (the overlay's windows can hear it).
  virtual std::optional<Point> LocatePointer(const std::vector<MonitorInfo>&) {
    return std::nullopt;
  }
};

// The document's three capture routines. Each freezes the screen first; a
// grab that fails is reported and leaves the document alone. A repeat of a
// stored rectangle cuts it out at once without showing anything; otherwise
// the overlay lets the user choose. A confirmed choice becomes m_rcCapture and
// the document's new source.
class CCaptureRoutines : public CaptureRoutines {
 public:
  // `settle` runs just before each grab (the shell lets pending repaints
  // happen, so the minimised main window is really gone); it may be empty.
  CCaptureRoutines(CQuillonCaptureDoc& doc, Screen& screen, CaptureOverlayRunner& overlay,
                   UserMessages& messages, std::function<void()> settle = {});

  void CaptureRegion(bool magnifier) override;
  void CaptureWindow() override;
  void CaptureRepeat() override;
  Rect ScreenRect() override;
  // The monitor under the pointer (the primary one when the pointer cannot
  // be found), silently; stored as the last rectangle like the whole screen.
  // The screen is frozen first, then the pointer is looked for.
  void CaptureMonitor() override;
  bool LastGrabFailed() const override { return m_bGrabFailed; }
  std::string LastWindowTitle() const override { return m_strTitle; }

 private:
  void Run(const OverlayRequest& request);
  // The frozen picture, or nothing after telling the user why not.
  std::optional<ScreenGrab> Freeze();
  // Cuts a stored rectangle out of the picture without asking.
  void CutPreset(const ScreenGrab& grab, const std::vector<MonitorInfo>& monitors, Rect preset);
  // The same from a screen that hands its pixels over in bands.
  void CutPresetInBands(Rect preset);
  void Accept(Rect result, const Bitmap& picture, std::string title = {});

  CQuillonCaptureDoc& m_doc;
  Screen& m_screen;
  CaptureOverlayRunner& m_overlay;
  UserMessages& m_messages;
  std::function<void()> m_settle;
  bool m_bGrabFailed = false;
  std::string m_strTitle;
};

// The user's message for a grab that gave no picture.
std::string GrabFailureMessage(const ScreenGrab& grab);

}  // namespace quillon
