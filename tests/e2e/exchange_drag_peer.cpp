// SPDX-License-Identifier: MIT
// The other program of the drag-and-drop tests.
//   exchange_drag_peer target COPY   a window that takes dropped files: it
//                                    prints "over" once it has told a drag
//                                    over it that it takes the files, and for
//                                    the first file URL dropped "dropped PATH"
//                                    and copies the file to COPY at once
//   exchange_drag_peer source FILE   a window that drags FILE as a file URL on
//                                    a button press; it prints "accepted" once
//                                    the window under the drag has said it
//                                    takes it
// A test finds the window by its title (drop-target, drag-source). The lines
// are printed from the event loop after the event that caused them, so the
// answer to the other program has gone out by then.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Peer : public QWidget {
 public:
  Peer(bool target, QString path) : m_target(target), m_path(std::move(path)) {
    setWindowTitle(target ? QStringLiteral("drop-target") : QStringLiteral("drag-source"));
    setAcceptDrops(target);
    setFixedSize(200, 150);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    m_saidOver = false;
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    event->acceptProposedAction();
    if (m_saidOver) return;
    m_saidOver = true;
    Say("over");
  }
  void dropEvent(QDropEvent* event) override {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    const QString file = urls.front().toLocalFile();
    QFile::remove(m_path);
    QFile::copy(file, m_path);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    std::printf("dropped %s actions %d\n", file.toUtf8().constData(),
                static_cast<int>(event->possibleActions()));
    std::fflush(stdout);
  }
  void mousePressEvent(QMouseEvent*) override {
    if (m_target) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(m_path)});
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
      if (action != Qt::IgnoreAction) Say("accepted");
    });
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("drag-ended %d\n", static_cast<int>(done));
    std::fflush(stdout);
  }

 private:
  static void Say(const char* line) {
    QTimer::singleShot(0, [line] {
      std::printf("%s\n", line);
      std::fflush(stdout);
    });
  }

  bool m_target;
  QString m_path;
  bool m_saidOver = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  Peer peer(QString::fromUtf8(argv[1]) == QStringLiteral("target"), QString::fromUtf8(argv[2]));
  peer.move(900, 500);
  peer.show();
  return QApplication::exec();
}
