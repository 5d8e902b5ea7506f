// SPDX-License-Identifier: MIT
#include "shell/app/settings_writer.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace quillon {

// m_written starts as a copy of the document's settings, so nothing is written until they differ
// from it.
CSettingsWriter::CSettingsWriter(CQuillonCaptureDoc& doc, std::function<void()> write)
    : m_doc(doc), m_write(std::move(write)), m_written(doc) {
  m_delay.setSingleShot(true);
  m_delay.setInterval(kDelayMs);
  connect(&m_delay, &QTimer::timeout, this, &CSettingsWriter::WriteIfChanged);
  m_doc.AddObserver(this);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

CSettingsWriter::~CSettingsWriter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  m_doc.RemoveObserver(this);
}

// Starting a running timer restarts it: updates at 0 and 200 ms give one comparison, at 500 ms.
void CSettingsWriter::OnUpdate(CDocumentObserver* /*sender*/) { m_delay.start(); }

bool CSettingsWriter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      m_delay.start();
      break;
    default:
      break;
  }
  // Events are only observed: the base class returns false, so they still reach their target.
  return QObject::eventFilter(watched, event);
}

void CSettingsWriter::WriteIfChanged() {
  m_delay.stop();
  const CaptureSettings& now = m_doc;
  if (now == m_written) return;
  m_write();
  // `now` refers to the live settings, so a change m_write itself makes to them counts as written.
  m_written = now;
}

}  // namespace quillon
