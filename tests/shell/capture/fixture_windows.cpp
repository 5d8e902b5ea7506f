// SPDX-License-Identifier: MIT
// Shows windows with known pictures at known places for the end-to-end
// capture tests:  capture_fixture_windows NAME:X,Y,W,H[:BX,BY,BW,BH] ...
// The optional second rectangle is a push button inside the window with an X
// window of its own. Prints "ready NAME WINDOW [BUTTON]" per window (ids in
// decimal) once everything has been painted. A NAME beginning with "framed"
// keeps the window manager's title bar and borders. A NAME beginning with
// "control" makes the button an ordinary control without a window (found only
// through the accessibility bus) and prints its rectangle on the screen,
// "L,T,R,B", in place of its window.
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class PatternWindow : public QWidget {
 public:
  PatternWindow(int seed, bool framed) : m_seed(seed) {
    setWindowFlag(Qt::FramelessWindowHint, !framed);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  bool painted = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(width(), height(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width(); ++x)
        row[x] = qRgb((x * 7 + m_seed * 31) & 255, (y * 5 + m_seed * 17) & 255,
                      ((x ^ y) + m_seed * 53) & 255);
    }
    QPainter(this).drawImage(0, 0, image);
    painted = true;
  }

 private:
  int m_seed;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  struct Shown {
    QString name;
    std::unique_ptr<PatternWindow> window;
    QPushButton* button = nullptr;
  };
  std::vector<Shown> shown;
  for (int i = 1; i < argc; ++i) {
    const QStringList parts = QString::fromLocal8Bit(argv[i]).split(':');
    if (parts.size() < 2) return 2;
    const QStringList r = parts[1].split(',');
    if (r.size() != 4) return 2;
    Shown s{parts[0], std::make_unique<PatternWindow>(i, parts[0].startsWith("framed")), nullptr};
    s.window->setGeometry(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    if (parts.size() > 2) {
      const QStringList b = parts[2].split(',');
      if (b.size() != 4) return 2;
      s.button = new QPushButton(QStringLiteral("OK"), s.window.get());
      if (!parts[0].startsWith("control")) s.button->setAttribute(Qt::WA_NativeWindow);
      s.button->setGeometry(b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt());
    }
    s.window->show();
    shown.push_back(std::move(s));
  }
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (const Shown& s : shown)
      if (!s.window->painted) return;
    poll.stop();
    // One more turn so the last paint has reached the server.
    QTimer::singleShot(100, [&] {
      for (const Shown& s : shown) {
        std::printf("ready %s %llu", qPrintable(s.name),
                    static_cast<unsigned long long>(s.window->winId()));
        if (s.button && s.name.startsWith("control")) {
          const QPoint at = s.button->mapToGlobal(QPoint(0, 0));
          std::printf(" %d,%d,%d,%d", at.x(), at.y(), at.x() + s.button->width(),
                      at.y() + s.button->height());
        } else if (s.button) {
          std::printf(" %llu", static_cast<unsigned long long>(s.button->winId()));
        }
        std::printf("\n");
      }
      std::fflush(stdout);
    });
  });
  poll.start(10);
  return app.exec();
}
