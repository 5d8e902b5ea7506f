// SPDX-License-Identifier: MIT
#include "shell/capture/pointer_locator.h"

#include <QEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "capture/desktop_geometry.h"

namespace quillon {

namespace {

// A clear window over one monitor that reports the first pointer position
// it hears of (the compositor tells a window the pointer entered it when it
// appears under the pointer).
class Probe : public QWidget {
 public:
  Probe(QScreen* screen, std::function<void(QPointF)> heard)
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        m_heard(std::move(heard)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setScreen(screen);
    setGeometry(screen->geometry());
  }

 protected:
  void enterEvent(QEnterEvent* event) override { Heard(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override { Heard(event->position()); }

 private:
  void Heard(QPointF local) { m_heard(QPointF(geometry().topLeft()) + local); }
  std::function<void(QPointF)> m_heard;
};

}  // namespace

std::optional<Point> LocatePointerOnMonitors(const std::vector<MonitorInfo>& monitors,
                                             int patienceMs) {
  std::optional<Point> found;
  QEventLoop loop;
  std::vector<std::unique_ptr<Probe>> probes;
  for (QScreen* screen : QGuiApplication::screens()) {
    probes.push_back(std::make_unique<Probe>(screen, [&](QPointF global) {
      if (found) return;
      found = PictureFromDesktop(monitors, DesktopPoint{global.x(), global.y()});
      loop.quit();
    }));
    probes.back()->showFullScreen();
  }
  QTimer::singleShot(patienceMs, &loop, &QEventLoop::quit);
  if (!found) loop.exec();
  probes.clear();
  return found;
}

}  // namespace quillon
