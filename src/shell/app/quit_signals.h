// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace quillon {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the interface thread, so
// a request to quit ends the program through its exit command (settings are
// written). Call BlockSignals before any thread starts (before the
// application object), then make this object: it reads them from a signalfd.
class CQuitSignals : public QObject {
  Q_OBJECT

 public:
  static void BlockSignals();
  CQuitSignals();
  ~CQuitSignals() override;
  bool ok() const { return m_fd >= 0; }

 signals:
  void quitRequested();

 private:
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace quillon
