// SPDX-License-Identifier: MIT
// A stand-in for the desktop's screenshot portal on a test's own session bus:
//   fake_screenshot_portal cancel | refuse | file:PATH
// owns org.freedesktop.portal.Desktop and answers every Screenshot request
// with that: code 1 (cancelled), code 2 (refused), or code 0 and the file's
// URI. The answer is sent before the reply to the call, so a caller that
// subscribes to the Response signal only after calling misses it. Prints
// "ready" once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QUrl>
#include <cstdio>

namespace {

class FakeScreenshot : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
  Q_PROPERTY(uint version READ version)

 public:
  explicit FakeScreenshot(QString answer) : m_answer(std::move(answer)) {}
  uint version() const { return 2; }

 public slots:
  QDBusObjectPath Screenshot(const QString&, const QVariantMap& options) {
    QString sender = message().service().mid(1);
    sender.replace('.', '_');
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    uint code = 2;
    QVariantMap results;
    if (m_answer == QLatin1String("cancel")) {
      code = 1;
    } else if (m_answer.startsWith(QLatin1String("file:"))) {
      code = 0;
      results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_answer.mid(5)).toString());
    }
    QDBusMessage response = QDBusMessage::createTargetedSignal(
        message().service(), path, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    response << code << results;
    connection().send(response);
    std::printf("answered %u\n", code);
    std::fflush(stdout);
    return QDBusObjectPath(path);
  }

 private:
  QString m_answer;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  FakeScreenshot portal(QString::fromLocal8Bit(argv[1]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fake_screenshot_portal: cannot own the portal's name\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

#include "fake_screenshot_portal.moc"
