// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/portal_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "capture/capture_strings.h"
#include "platform/capture_backend.h"
#include "platform/debug_output.h"
#include "platform/handed_file.h"
#include "shell/desktop/portal/portal_request.h"
#include "shell/qt/pictures_folder.h"

namespace quillon {

namespace {

// Far more than a PNG of the largest desktop takes.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

ScreenGrab Refused(const QString& why) {
  return ScreenGrab::Failed(GrabFailure::kPortalRefused, why.toStdString());
}

// Rounds to the nearest pixel, halves away from zero: 1707 at 1.5 is 2560.5 and gives 2561.
int Scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

}  // namespace

ScreenGrab GrabFromImage(const QImage& decoded) {
  // Premultiplied: a pixel the portal left part transparent (where it
  // enlarged a monitor's edge) is that picture over black, as the screen
  // copy gives it.
  const QImage image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ScreenGrab grab;
  // Format_ARGB32_Premultiplied rows are B G R A in memory: the layout of Bitmap.
  grab.picture = BitmapFromPremultipliedBgra(
      image.constBits(), static_cast<size_t>(image.bytesPerLine()), image.width(), image.height());
  return grab;
}

PortalScreen::PortalScreen(QDBusConnection bus) : m_bus(std::move(bus)) {}

// May start at negative coordinates when a screen lies left of or above the origin; callers here
// use only its width and height.
QRect ToolkitDesktop() {
  QRect all;
  for (const QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
  return all;
}

// Rect's right and bottom are exclusive, while QRect::right() is the last pixel inside. Left plus
// width is therefore used: a screen at x 1920, 2560 wide, ends at 4480, where QRect::right() says
// 4479. Positions stay logical; PlaceMonitors gets the picture's size to relate them to.
std::vector<LogicalMonitor> ToolkitMonitors() {
  std::vector<LogicalMonitor> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    monitors.push_back(LogicalMonitor{s->name().toStdString(),
                                      Rect{g.left(), g.top(), g.left() + g.width(),
                                           g.top() + g.height()},
                                      s->devicePixelRatio(), s == primary});
  }
  return monitors;
}

// Asks the screens each time and never goes below 1, which is also the result without any screen.
double PortalScreen::Scale() const {
  double scale = 1.0;
  for (const QScreen* s : QGuiApplication::screens())
    scale = std::max(scale, s->devicePixelRatio());
  return scale;
}

// The last accepted picture is the only exact measure. Until there is one, the size is estimated
// from the largest screen ratio: a logical width of 3840 at ratio 2 gives 7680.
int PortalScreen::Width() const {
  return m_lastWidth > 0 ? m_lastWidth : Scaled(ToolkitDesktop().width(), Scale());
}

int PortalScreen::Height() const {
  return m_lastHeight > 0 ? m_lastHeight : Scaled(ToolkitDesktop().height(), Scale());
}

// When the screens cannot be matched to the picture's size, the whole desktop is reported as one
// primary monitor, so callers still get an area to work with.
std::vector<MonitorInfo> PortalScreen::Monitors() {
  std::optional<std::vector<MonitorInfo>> placed =
      PlaceMonitors(ToolkitMonitors(), Width(), Height());
  if (placed) return *placed;
  return {MonitorInfo{"screen", Rect{0, 0, Width(), Height()}, true, {}, 1}};
}

ScreenGrab PortalScreen::Grab() { return Request(false); }

// Blocks in CPortalRequest::Call, then turns each way of failing into its own GrabFailure. Only an
// answer with code 0 goes on: its "uri" must name a local file, whose bytes are taken, decoded,
// converted to Bitmap's layout and passed through Keep.
ScreenGrab PortalScreen::Request(bool interactive) {
  // Tests read here which kind of picture the desktop was asked for.
  DebugOutput(interactive ? "quillon: portal: interactive screenshot"
                          : "quillon: portal: screenshot");
  const PortalResponse answer = CPortalRequest::Call(
      m_bus, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
      {QString()}, {{QStringLiteral("interactive"), interactive}, {QStringLiteral("modal"), false}},
      interactive ? kInteractiveTimeoutMs : kTimeoutMs);
  switch (answer.status) {
    case PortalResponse::Status::kNoPortal:
      return ScreenGrab::Failed(GrabFailure::kNoPortal, answer.error.toStdString());
    case PortalResponse::Status::kFailed:
      return Refused(answer.error);
    case PortalResponse::Status::kTimedOut:
      return ScreenGrab::Failed(GrabFailure::kTimedOut, answer.error.toStdString());
    case PortalResponse::Status::kAnswered:
      break;
  }
  if (answer.code == 1) {
    // KDE's portal saves into the pictures folder and cancels without one.
    if (DesktopOf(CurrentSessionEnvironment()) == DesktopKind::kKde && !std::filesystem::is_directory(PicturesFolder()))
      return ScreenGrab::Failed(GrabFailure::kNoPicturesFolder, "no pictures folder");
    return ScreenGrab::Failed(GrabFailure::kCancelled, "cancelled");
  }
  // Code 1 was handled above, so what is left here is a request that ended neither done nor
  // cancelled.
  if (answer.code != 0) return Refused(QString::fromUtf8(capture_text::kPortalFailed));
  const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile()) return Refused(QStringLiteral("no file: ") + uri.toString());
  const HandedFile file = TakeHandedFile(uri.toLocalFile().toStdString(), kMaxFileBytes);
  if (!file.ok()) return Refused(QString::fromStdString(file.error));
  QImage image;
  // The cast to int relies on the limit passed to TakeHandedFile: 1 << 30 is 1073741824, below the
  // largest int, 2147483647. Raising kMaxFileBytes to twice that would break it.
  if (!image.loadFromData(file.bytes.data(), static_cast<int>(file.bytes.size())))
    return Refused(uri.toLocalFile() + QStringLiteral(": not a picture"));
  return Keep(GrabFromImage(image));
}

ScreenGrab PortalScreen::Keep(ScreenGrab grab) {
  // Where a pixel of a desktop of several monitors belongs must be known, or
  // every cut would be a guess.
  if (QGuiApplication::screens().size() > 1 &&
      !PlaceMonitors(ToolkitMonitors(), grab.picture.width, grab.picture.height))
    return Refused(QStringLiteral("a picture of %1 x %2 fits no layout of the monitors")
                       .arg(grab.picture.width)
                       .arg(grab.picture.height));
  // Stored only for an accepted picture, so a refused one leaves Width and Height as they were.
  // With a single screen any size is accepted.
  m_lastWidth = grab.picture.width;
  m_lastHeight = grab.picture.height;
  return grab;
}

}  // namespace quillon
