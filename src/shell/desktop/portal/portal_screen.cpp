// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/portal_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/handed_file.h"
#include "shell/desktop/portal/portal_request.h"

namespace quillon {

namespace {

// Far more than a PNG of the largest desktop takes.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

ScreenGrab Refused(const QString& why) {
  return ScreenGrab::Failed(GrabFailure::kPortalRefused, why.toStdString());
}

ScreenGrab FromImage(const QImage& decoded) {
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

int Scaled(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

}  // namespace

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

ScreenGrab PortalScreen::Grab() {
  const PortalResponse answer = CPortalRequest::Call(
      m_bus, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
      {QString()}, {{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}},
      kTimeoutMs);
  switch (answer.status) {
    case PortalResponse::Status::kNoPortal:
      return ScreenGrab::Failed(GrabFailure::kNoPortal, answer.error.toStdString());
    case PortalResponse::Status::kFailed:
    case PortalResponse::Status::kTimedOut:
      return Refused(answer.error);
    case PortalResponse::Status::kAnswered:
      break;
  }
  if (answer.code == 1) return ScreenGrab::Failed(GrabFailure::kCancelled, "cancelled");
  if (answer.code != 0)
    return Refused(QStringLiteral("the request ended with %1").arg(answer.code));
  const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile()) return Refused(QStringLiteral("no file: ") + uri.toString());
  const HandedFile file = TakeHandedFile(uri.toLocalFile().toStdString(), kMaxFileBytes);
  if (!file.ok()) return Refused(QString::fromStdString(file.error));
  QImage image;
  if (!image.loadFromData(file.bytes.data(), static_cast<int>(file.bytes.size())))
    return Refused(uri.toLocalFile() + QStringLiteral(": not a picture"));
  ScreenGrab grab = FromImage(image);
  m_lastWidth = grab.picture.width;
  m_lastHeight = grab.picture.height;
  return grab;
}

}  // namespace quillon
