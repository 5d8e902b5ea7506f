// SPDX-License-Identifier: MIT
#include "shell/app/quit_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace quillon {

namespace {

sigset_t QuitSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// Programs this one starts (the URL handler) get the signals back: a blocked
// mask would be inherited across exec.
void UnblockInChild() {
  const sigset_t set = QuitSignalSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

void CQuitSignals::BlockSignals() {
  const sigset_t set = QuitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // The child handler runs in the forked process before any exec, so the parent keeps its signals
  // blocked.
  pthread_atfork(nullptr, nullptr, UnblockInChild);
}

CQuitSignals::CQuitSignals() {
  const sigset_t set = QuitSignalSet();
  m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (m_fd < 0) {
    // With no descriptor to read them from, blocked signals would only stay pending; unblocked,
    // they act on this thread again.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return;
  }
  m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
    signalfd_siginfo info;
    // Empties the non-blocking descriptor so that signals queued together ask once: with SIGTERM
    // and SIGINT pending, two reads succeed, the third fails and one quitRequested goes out.
    while (read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    emit quitRequested();
  });
}

CQuitSignals::~CQuitSignals() {
  // The notifier must stop watching the descriptor before it is closed.
  m_notifier.reset();
  if (m_fd >= 0) close(m_fd);
}

}  // namespace quillon
