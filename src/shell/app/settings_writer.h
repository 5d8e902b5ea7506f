// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <functional>

#include "document/capture_doc.h"

namespace quillon {

// Writes the document's settings whenever they change, a moment after the
// last change (a slider dragged is one write), so a crash or a kill loses
// nothing the user set. Settings change when the user does something (a
// click, a key, the wheel, in the pane or a dialog) or the document tells its
// views; a moment after either the settings are compared with the last ones
// written and written only when they differ. Nothing runs while nothing
// happens.
class CSettingsWriter : public QObject, public CDocumentObserver {
 public:
  static constexpr int kDelayMs = 300;

  // `write` stores every setting of the document (to the profile, atomically).
  CSettingsWriter(CQuillonCaptureDoc& doc, std::function<void()> write);
  ~CSettingsWriter() override;
  CSettingsWriter(const CSettingsWriter&) = delete;
  CSettingsWriter& operator=(const CSettingsWriter&) = delete;

  void OnUpdate(CDocumentObserver* sender) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Writes now when something changed since the last write.
  void WriteIfChanged();
  bool IsPending() const { return m_delay.isActive(); }

 private:
  CQuillonCaptureDoc& m_doc;
  std::function<void()> m_write;
  CaptureSettings m_written;
  QTimer m_delay;
};

}  // namespace quillon
