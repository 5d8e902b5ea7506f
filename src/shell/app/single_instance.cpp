// SPDX-License-Identifier: MIT
#include "shell/app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quillon {

namespace {

constexpr int kTimeoutMs = 2000;

QString LockPath(const QString& name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

}  // namespace

CSingleInstance::CSingleInstance(QString name) : m_name(std::move(name)) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultName() {
  QString display = QGuiApplication::platformName();
  if (display == QLatin1String("xcb")) {
    display = qEnvironmentVariable("DISPLAY");
  } else if (display.startsWith(QLatin1String("wayland"))) {
    // A Wayland display's name ("wayland-0") is only unique within its runtime
    // folder: the socket's path tells two sessions of one user apart.
    display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!display.startsWith('/'))
      display = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
  }
  display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._]")), QStringLiteral("_"));
  return QStringLiteral("quillon-%1-%2").arg(getuid()).arg(display);
}

bool CSingleInstance::SendToRunning(int commandId) {
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  socket.write(QByteArray::number(commandId) + '\n');
  if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
  // Wait for the receiver's acknowledgement so the command is not lost when
  // this process ends first.
  socket.waitForReadyRead(kTimeoutMs);
  socket.disconnectFromServer();
  return true;
}

CSingleInstance::Role CSingleInstance::Start(int commandId) {
  QLockFile lock(LockPath(m_name));
  lock.setStaleLockTime(kTimeoutMs * 5);
  const bool locked = lock.tryLock(kTimeoutMs * 2);
  if (SendToRunning(commandId)) return Role::kForwarded;
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
  const bool listening = m_server->listen(m_name);
  if (locked) lock.unlock();
  if (!listening) {
    m_server.reset();
    return Role::kFailed;
  }
  return Role::kPrimary;
}

void CSingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->canReadLine()) {
        bool ok = false;
        const int id = socket->readLine().trimmed().toInt(&ok);
        socket->write("ok\n");
        socket->flush();
        if (ok) emit commandReceived(id);
      }
    });
  }
}

}  // namespace quillon
