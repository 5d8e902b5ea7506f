// SPDX-License-Identifier: MIT
#include "shell/app/settings_writer.h"

#include <utility>

namespace quillon {

CSettingsWriter::CSettingsWriter(CQuillonCaptureDoc& doc, std::function<void()> write)
    : m_doc(doc), m_write(std::move(write)), m_written(doc) {
  m_delay.setSingleShot(true);
  m_delay.setInterval(kDelayMs);
  QObject::connect(&m_delay, &QTimer::timeout, [this] { WriteIfChanged(); });
  m_doc.AddObserver(this);
}

CSettingsWriter::~CSettingsWriter() { m_doc.RemoveObserver(this); }

void CSettingsWriter::OnUpdate(CDocumentObserver* /*sender*/) {
  // Every change of a setting ends in the document telling its views.
  m_delay.start();
}

void CSettingsWriter::WriteIfChanged() {
  m_delay.stop();
  const CaptureSettings& now = m_doc;
  if (now == m_written) return;
  m_write();
  m_written = now;
}

}  // namespace quillon
