// SPDX-License-Identifier: MIT
#include "shell/app/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

namespace quillon {

namespace {

// The user of the process at the other end of a connected local socket, or -1.
long PeerUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
  return static_cast<long>(credentials.uid);
}

QString LockPath(const QString& folder, const QString& name) {
  return QDir(folder.isEmpty() ? QDir::tempPath() : folder)
      .filePath(name + QStringLiteral(".lock"));
}

}  // namespace

CSingleInstance::CSingleInstance(QString name, QString folder, QList<QByteArray> commands)
    : m_name(std::move(name)), m_folder(std::move(folder)), m_commands(std::move(commands)) {
  // A socket path longer than the address can hold falls back to a name.
  if (!m_folder.isEmpty() &&
      QDir(m_folder).filePath(m_name).toLocal8Bit().size() >= int{sizeof(sockaddr_un::sun_path)})
    m_folder.clear();
  m_clock.start();
}

// The server and its connections go first, while the count they keep is there.
CSingleInstance::~CSingleInstance() { m_server.reset(); }

QString CSingleInstance::ToolkitPlatformName() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QGuiApplication::platformName();
  const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM").section(':', 0, 0);
  if (!chosen.isEmpty()) return chosen;
  if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
      qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    return QStringLiteral("wayland");
  return QStringLiteral("xcb");
}

QString CSingleInstance::DefaultName(const QString& platform) {
  QString display = platform;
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

QString CSingleInstance::PrivateRuntimeFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  struct stat st {};
  if (folder.isEmpty() || ::lstat(folder.toLocal8Bit().constData(), &st) != 0 ||
      !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return {};
  return folder;
}

QString CSingleInstance::Address() const {
  return m_folder.isEmpty() ? m_name : QDir(m_folder).filePath(m_name);
}

CSingleInstance::Running CSingleInstance::SendToRunning(const QByteArray& message, bool* accepted) {
  QLocalSocket socket;
  if (m_folder.isEmpty()) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(Address());
  if (!socket.waitForConnected(kTimeoutMs)) return Running::kNone;
  // Only a program of this user is the running one; another user's process
  // holding the name is told about, never obeyed.
  const long peer = PeerUser(socket);
  if (peer != static_cast<long>(::getuid())) {
    std::fprintf(stderr,
                 "quillon: the single-instance name %s is held by a process of user %ld, not "
                 "this user's; starting without it\n",
                 qPrintable(m_name), peer);
    return Running::kForeign;
  }
  socket.write(message + '\n');
  if (!socket.waitForBytesWritten(kTimeoutMs)) return Running::kNone;
  // Wait for the answer so the command is not lost when this process ends first.
  const bool answered = socket.waitForReadyRead(kTimeoutMs);
  if (accepted) *accepted = answered && socket.readLine(8) == "ok\n";
  socket.disconnectFromServer();
  return Running::kOurs;
}

bool CSingleInstance::Deliver(const QByteArray& message) {
  bool accepted = false;
  return SendToRunning(message, &accepted) == Running::kOurs && accepted;
}

bool CSingleInstance::Listen() {
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(m_folder.isEmpty() ? QLocalServer::AbstractNamespaceOption
                                                : QLocalServer::UserAccessOption);
  m_server->setMaxPendingConnections(kMaxConnections);
  connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
  if (m_server->listen(Address())) return true;
  // A socket left by a program that ended without removing it: no one answered
  // on it, and only this user can have made it in the private folder.
  if (!m_folder.isEmpty() && QLocalServer::removeServer(Address()) && m_server->listen(Address()))
    return true;
  m_server.reset();
  return false;
}

CSingleInstance::Role CSingleInstance::Start(int commandId) {
  return Start(QByteArray::number(commandId));
}

CSingleInstance::Role CSingleInstance::Start(const QByteArray& message) {
  QLockFile lock(LockPath(m_folder, m_name));
  lock.setStaleLockTime(kTimeoutMs * 5);
  const bool locked = lock.tryLock(kTimeoutMs * 2);
  const Running running = SendToRunning(message);
  if (running == Running::kOurs) return Role::kForwarded;
  const bool listening = running == Running::kNone && Listen();
  if (locked) lock.unlock();
  return listening ? Role::kPrimary : Role::kFailed;
}

bool CSingleInstance::Accepts(const QByteArray& line) const {
  if (line.isEmpty() || line.size() > kMaxMessageBytes || line.front() == ' ' ||
      line.back() == ' ' || line.contains("  "))
    return false;
  for (char c : line)
    if (c < ' ' || c > '~') return false;
  return m_commands.contains(line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')));
}

bool CSingleInstance::TakeRate() {
  const qint64 now = m_clock.elapsed();
  while (!m_taken.empty() && now - m_taken.front() >= 1000) m_taken.pop_front();
  if (m_taken.size() >= static_cast<size_t>(kMaxCommandsPerSecond)) return false;
  m_taken.push_back(now);
  return true;
}

void CSingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (m_open >= kMaxConnections || PeerUser(*socket) != static_cast<long>(::getuid())) {
      socket->abort();  // another user's process, or too many at once: not served at all
      socket->deleteLater();
      continue;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    socket->setReadBufferSize(kMaxMessageBytes + 1);
    QTimer::singleShot(kTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
  }
}

void CSingleInstance::OnReadable(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    // No line within the bytes one message may have: not a message.
    if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
    return;
  }
  QByteArray line = socket->readLine(kMaxMessageBytes + 2);
  line.chop(1);
  const bool taken = Accepts(line) && TakeRate();
  socket->write(taken ? "ok\n" : "no\n");
  socket->flush();
  socket->disconnectFromServer();
  if (!taken) return;
  bool number = false;
  const int id = line.toInt(&number);
  if (number)
    emit commandReceived(id);
  else
    emit messageReceived(line.split(' '));
}

}  // namespace quillon
