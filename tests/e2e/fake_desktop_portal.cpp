// SPDX-License-Identifier: MIT
// A stand-in for the desktop portal on a test's own session bus:
//   fake_desktop_portal cancel|refuse|file:PATH [--shortcuts]
// owns org.freedesktop.portal.Desktop and answers every Screenshot request
// with code 1 (cancelled), code 2 (refused), or code 0 and a fresh copy of
// the file (the caller may remove what it is handed). Each answer is sent
// before the reply to the call, so a caller that subscribes to the Response
// signal only after calling misses it. With --shortcuts it also offers
// GlobalShortcuts: it binds what it is asked for with the preferred triggers,
// prints "bound ID=TRIGGER …", and a line "activate ID" on its standard input
// sends that shortcut's Activated signal. Prints "ready" once the name is owned.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUrl>
#include <cstdio>

#include "shell/desktop/portal/portal_shortcut.h"

namespace {

// The caller's unique name as portals put it in object paths.
QString SenderPart(const QDBusMessage& call) {
  QString sender = call.service().mid(1);
  sender.replace('.', '_');
  return sender;
}

// The Request object's path for the caller's token, as the portal derives it.
QString RequestPath(const QDBusMessage& call, const QString& token) {
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
      .arg(SenderPart(call), token);
}

void Respond(const QDBusMessage& call, const QString& path, uint code, const QVariantMap& results) {
  QDBusMessage response = QDBusMessage::createTargetedSignal(
      call.service(), path, QStringLiteral("org.freedesktop.portal.Request"),
      QStringLiteral("Response"));
  response << code << results;
  QDBusConnection::sessionBus().send(response);
}

// The object at /org/freedesktop/portal/desktop; the interfaces are adaptors,
// whose calls come with their message through this object's context.
class Portal : public QObject, public QDBusContext {
  Q_OBJECT

 public:
  QString session;
};

class ScreenshotAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
  Q_PROPERTY(uint version READ version)

 public:
  ScreenshotAdaptor(Portal* portal, QString answer)
      : QDBusAbstractAdaptor(portal), m_portal(portal), m_answer(std::move(answer)) {}
  uint version() const { return 2; }

 public slots:
  QDBusObjectPath Screenshot(const QString&, const QVariantMap& options) {
    const QString path =
        RequestPath(m_portal->message(), options.value(QStringLiteral("handle_token")).toString());
    uint code = 2;
    QVariantMap results;
    if (m_answer == QLatin1String("cancel")) {
      code = 1;
    } else if (m_answer.startsWith(QLatin1String("file:"))) {
      const QString source = m_answer.mid(5);
      const QString copy = source + QStringLiteral(".answer");
      QFile::remove(copy);
      // A file of another user is handed as it is; ours is copied fresh.
      const bool ours = QFileInfo(source).ownerId() == getuid();
      const QString handed = ours && QFile::copy(source, copy) ? copy : source;
      code = 0;
      results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(handed).toString());
    }
    Respond(m_portal->message(), path, code, results);
    std::printf("answered %u\n", code);
    std::fflush(stdout);
    return QDBusObjectPath(path);
  }

 private:
  Portal* m_portal;
  QString m_answer;
};

class ShortcutsAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
  Q_PROPERTY(uint version READ version)

 public:
  explicit ShortcutsAdaptor(Portal* portal) : QDBusAbstractAdaptor(portal), m_portal(portal) {}
  uint version() const { return 1; }

 public slots:
  QDBusObjectPath CreateSession(const QVariantMap& options) {
    const QString path =
        RequestPath(m_portal->message(), options.value(QStringLiteral("handle_token")).toString());
    m_portal->session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                            .arg(SenderPart(m_portal->message()),
                                 options.value(QStringLiteral("session_handle_token")).toString());
    Respond(m_portal->message(), path, 0, {{QStringLiteral("session_handle"), m_portal->session}});
    return QDBusObjectPath(path);
  }
  QDBusObjectPath BindShortcuts(const QDBusObjectPath&, const QList<quillon::PortalShortcut>& asked,
                                const QString&, const QVariantMap& options) {
    QList<quillon::PortalShortcut> given;
    QStringList printed;
    for (const quillon::PortalShortcut& s : asked) {
      const QString trigger = s.properties.value(QStringLiteral("preferred_trigger")).toString();
      given << quillon::PortalShortcut{
          s.id,
          {{QStringLiteral("description"), s.properties.value(QStringLiteral("description"))},
           {QStringLiteral("trigger_description"), trigger}}};
      printed << s.id + QLatin1Char('=') + trigger;
    }
    const QString path =
        RequestPath(m_portal->message(), options.value(QStringLiteral("handle_token")).toString());
    Respond(m_portal->message(), path, 0,
            {{QStringLiteral("shortcuts"), QVariant::fromValue(given)}});
    std::printf("bound %s\n", qPrintable(printed.join(' ')));
    std::fflush(stdout);
    return QDBusObjectPath(path);
  }

 private:
  Portal* m_portal;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  qDBusRegisterMetaType<quillon::PortalShortcut>();
  qDBusRegisterMetaType<QList<quillon::PortalShortcut>>();
  Portal portal;
  new ScreenshotAdaptor(&portal, QString::fromLocal8Bit(argv[1]));
  const bool shortcuts = argc > 2 && QByteArray(argv[2]) == "--shortcuts";
  if (shortcuts) new ShortcutsAdaptor(&portal);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                          QDBusConnection::ExportAdaptors) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fake_desktop_portal: cannot own the portal's name\n");
    return 1;
  }
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char line[256];
    const ssize_t n = read(0, line, sizeof line - 1);
    if (n <= 0) {
      input.setEnabled(false);
      return;
    }
    const QString command = QString::fromLatin1(line, static_cast<int>(n)).trimmed();
    if (!command.startsWith(QLatin1String("activate ")) || portal.session.isEmpty()) return;
    QDBusMessage activated = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
    activated << QVariant::fromValue(QDBusObjectPath(portal.session)) << command.mid(9)
              << qulonglong(0) << QVariantMap();
    bus.send(activated);
  });
  std::printf("ready\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

#include "fake_desktop_portal.moc"
