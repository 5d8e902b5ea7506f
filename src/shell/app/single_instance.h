// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>

class QLocalSocket;

namespace quillon {

// One running program per user and display, and the private channel a later
// start (or a command line) uses to hand the running one a command.
//
// Where: a Unix socket named after the user and display in the user's runtime
// folder ($XDG_RUNTIME_DIR, or Qt's per-user fallback), used only when that
// folder belongs to this user and no one else may enter it. Otherwise an
// abstract socket name, whose peers are checked: the server serves only
// processes of its own user, and a client never takes a name another user's
// process holds for a running program (it starts normally and says why on
// standard error).
//
// The message, one per connection: the client sends one line of at most
// kMaxMessageBytes bytes, ending in "\n", of printable ASCII words separated
// by single spaces; the first word is the command ("32780" brings the window
// back), the others its arguments (a later command may be "capture region").
// The server answers one line, "ok\n" when it took the command or "no\n" when
// it refused it (not a command it accepts, or too many a second), and closes.
// It reads at most kMaxMessageBytes + 1 bytes of a connection, waits at most
// kTimeoutMs for them, holds at most kMaxConnections connections at once and
// takes at most kMaxCommandsPerSecond commands a second: a peer can neither
// grow its memory nor keep it busy for long.
class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Role { kPrimary, kForwarded, kFailed };

  static constexpr int kMaxMessageBytes = 256;
  static constexpr int kTimeoutMs = 2000;
  static constexpr int kMaxConnections = 8;
  static constexpr int kMaxCommandsPerSecond = 10;

  // `name` names the channel; `folder` is where its socket goes, empty for an
  // abstract name; `commands` are the first words the server accepts.
  explicit CSingleInstance(QString name = DefaultName(), QString folder = PrivateRuntimeFolder(),
                           QList<QByteArray> commands = {QByteArrayLiteral("32780")});
  ~CSingleInstance() override;

  // "quillon-<uid>-<display>": the X display, or the Wayland socket's path,
  // for the toolkit's platform (the one running, or the one it would choose).
  static QString DefaultName() { return DefaultName(ToolkitPlatformName()); }
  static QString DefaultName(const QString& platform);
  // The running toolkit's platform; where none runs (a command line), the one
  // it would choose here: QT_QPA_PLATFORM, else Wayland where the session is
  // Wayland or there is a Wayland display, else X11.
  static QString ToolkitPlatformName();
  // The runtime folder when it is this user's own (owned, no access for
  // others, no symbolic link); empty otherwise.
  static QString PrivateRuntimeFolder();

  // Sends the command to a running instance and returns kForwarded, or starts
  // listening and returns kPrimary; kFailed when it cannot listen (then the
  // program runs without the channel). A lock file keeps two simultaneous
  // starts from both becoming the primary.
  Role Start(int commandId);
  Role Start(const QByteArray& message);
  // Hands a message to a running instance without ever becoming one: true
  // when a program of this user runs and took it ("ok"); false when none
  // runs, or it refused the message (a program too old to know it).
  bool Deliver(const QByteArray& message);

 signals:
  // A command that is one number (a command id).
  void commandReceived(int commandId);
  // Any other accepted command, split into its words.
  void messageReceived(const QList<QByteArray>& words);

 private:
  enum class Running { kNone, kOurs, kForeign };
  // Whether a program of ours runs; `accepted` tells whether it took the message.
  Running SendToRunning(const QByteArray& message, bool* accepted = nullptr);
  bool Listen();
  void OnNewConnection();
  void OnReadable(QLocalSocket* socket);
  bool Accepts(const QByteArray& line) const;
  bool TakeRate();
  QString Address() const;

  QString m_name;
  QString m_folder;
  QList<QByteArray> m_commands;
  std::unique_ptr<QLocalServer> m_server;
  int m_open = 0;
  QElapsedTimer m_clock;
  std::deque<qint64> m_taken;  // when the commands of the last second were taken
};

}  // namespace quillon
