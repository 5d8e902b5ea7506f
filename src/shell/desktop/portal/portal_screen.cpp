// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/portal_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "capture/capture_strings.h"
#include "platform/capture_backend.h"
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

int Scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

}  // namespace

ScreenGrab GrabFromImage(const QImage& decoded) {
  const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
  ScreenGrab grab;
  Bitmap& out = grab.picture;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(out.stride() * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Format_RGB32 rows are B G R 0xFF in memory: the layout of Bitmap.
    std::memcpy(out.row(y), image.constScanLine(y), out.stride());
    uint8_t* row = out.row(y);
    for (size_t x = 3; x < out.stride(); x += 4) row[x] = 0;
  }
  return grab;
}

PortalScreen::PortalScreen(QDBusConnection bus) : m_bus(std::move(bus)) {}

QRect ToolkitDesktop() {
  QRect all;
  for (const QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
  return all;
}

std::vector<MonitorInfo> ToolkitMonitors(double scale) {
  std::vector<MonitorInfo> monitors;
  const QRect desktop = ToolkitDesktop();
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry().translated(-desktop.topLeft());
    monitors.push_back(
        MonitorInfo{s->name().toStdString(),
                    Rect{Scaled(g.left(), scale), Scaled(g.top(), scale),
                         Scaled(g.left() + g.width(), scale), Scaled(g.top() + g.height(), scale)},
                    s == primary});
  }
  return monitors;
}

double PortalScreen::Scale() const {
  const QRect desktop = ToolkitDesktop();
  if (m_lastWidth > 0 && desktop.width() > 0)
    return static_cast<double>(m_lastWidth) / desktop.width();
  double scale = 1.0;
  for (const QScreen* s : QGuiApplication::screens())
    scale = std::max(scale, s->devicePixelRatio());
  return scale;
}

int PortalScreen::Width() const {
  return m_lastWidth > 0 ? m_lastWidth : Scaled(ToolkitDesktop().width(), Scale());
}

int PortalScreen::Height() const {
  return m_lastHeight > 0 ? m_lastHeight : Scaled(ToolkitDesktop().height(), Scale());
}

std::vector<MonitorInfo> PortalScreen::Monitors() {
  std::vector<MonitorInfo> monitors = ToolkitMonitors(Scale());
  if (monitors.empty())
    monitors.push_back(MonitorInfo{"screen", Rect{0, 0, Width(), Height()}, true});
  return monitors;
}

ScreenGrab PortalScreen::Grab() { return Request(false); }

ScreenGrab PortalScreen::Request(bool interactive) {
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
  if (answer.code != 0) return Refused(QString::fromUtf8(capture_text::kPortalFailed));
  const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile()) return Refused(QStringLiteral("no file: ") + uri.toString());
  const HandedFile file = TakeHandedFile(uri.toLocalFile().toStdString(), kMaxFileBytes);
  if (!file.ok()) return Refused(QString::fromStdString(file.error));
  QImage image;
  if (!image.loadFromData(file.bytes.data(), static_cast<int>(file.bytes.size())))
    return Refused(uri.toLocalFile() + QStringLiteral(": not a picture"));
  return Keep(GrabFromImage(image));
}

ScreenGrab PortalScreen::Keep(ScreenGrab grab) {
  m_lastWidth = grab.picture.width;
  m_lastHeight = grab.picture.height;
  return grab;
}

}  // namespace quillon
