// SPDX-License-Identifier: MIT
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace quillon {

// One running program per user and display. The first start listens on a
// local socket in the abstract namespace (no file is left behind by a crash);
// a later start sends the running one a command and ends.
class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Role { kPrimary, kForwarded, kFailed };

  explicit CSingleInstance(QString name = DefaultName());
  ~CSingleInstance() override;

  // "quillon-<uid>-<display>": the X display, or the Wayland socket's path.
  static QString DefaultName();

  // Sends commandId to a running instance and returns kForwarded, or starts
  // listening and returns kPrimary. A lock file keeps two simultaneous starts
  // from both becoming the primary.
  Role Start(int commandId);

 signals:
  void commandReceived(int commandId);

 private:
  bool SendToRunning(int commandId);
  void OnNewConnection();

  QString m_name;
  std::unique_ptr<QLocalServer> m_server;
};

}  // namespace quillon
