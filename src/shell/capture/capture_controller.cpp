// SPDX-License-Identifier: MIT
#include "shell/capture/capture_controller.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

#include "capture/capture_strings.h"
#include "capture/hot_keys.h"
#include "platform/debug_output.h"
#include "platform/user_messages.h"
#include "shell/capture/hot_keys_dlg.h"
#include "shell/desktop/portal/portal_global_shortcuts.h"

namespace quillon {

// Builds the capture machinery in member declaration order and links global hot keys to the
// capture commands. A pressed hot key calls back into m_commands, which starts the capture through
// m_routines, the overlay and the platform's screen. RegisterHotKeys fills m_refused, and while
// any flag in it is set a timer keeps retrying; UnregisterHotKeys clears both. Initializers use
// members built before them, so reordering the fields in the header can break construction.
CCaptureController::CCaptureController(CQuillonCaptureDoc& doc, CaptureHost& host, Profile& profile,
                                       UserMessages& messages, CaptureMenuTexts* menu,
                                       QWidget* dialogParent)
    : m_profile(profile),
      m_messages(messages),
      m_menu(menu),
      m_dialogParent(dialogParent),
      m_connection(X11Connection::ToolkitConnection()),
      m_platform(MakeCapturePlatform(SessionCaptureBackend(), m_connection, WindowPrompts())),
      m_lookup(m_platform.windows && m_connection.ok()
                   ? std::make_unique<CAccessibleLookup>(&OpenAccessibilityTree)
                   : nullptr),
      m_overlay(m_platform.windows.get(), m_lookup.get()),
      m_routines(doc, *m_platform.screen, m_overlay, messages,
                 [this] {
                   // Let the minimised window's repaints happen before the grab.
                   QCoreApplication::processEvents();
                   // Waiting for any reply makes the X server work through the requests sent
                   // earlier on this connection, the repaints among them. The focus itself is
                   // unused.
                   if (m_connection.ok())
                     free(xcb_get_input_focus_reply(
                         m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
                 }),
      m_commands(doc, host, m_routines) {
  // The callback uses m_commands, which is declared before m_hotKeys and so outlives it.
  DesktopHotKeys hotKeys = MakeDesktopHotKeys(m_platform.backend, m_connection,
                                              [this](int id) { m_commands.OnHotKey(id); });
  m_hotKeys = std::move(hotKeys.keys);
  m_portalShortcuts = hotKeys.portal;
  m_bHotKeysMissing = hotKeys.missing;
  m_hotKeyRetry.setInterval(kHotKeyRetryMs);
  QObject::connect(&m_hotKeyRetry, &QTimer::timeout, [this] { RetryRefusedHotKeys(); });
}

// Runs while m_platform is still being initialized, so it may touch only members declared earlier.
// The callbacks keep this and must not outlive the controller.
CapturePrompts CCaptureController::WindowPrompts() {
  CapturePrompts prompts;
  prompts.tell = [this](const std::string& text) { m_messages.ShowMessage(text); };
  prompts.ask = [this](const std::string& text) {
    // Closing the box without choosing counts as a no.
    return QMessageBox::question(m_dialogParent,
                                 m_dialogParent ? m_dialogParent->window()->windowTitle() : QString(),
                                 QString::fromStdString(text)) == QMessageBox::Yes;
  };
  return prompts;
}

QString CCaptureController::HotKeysNotice() const {
  // A portal may offer GlobalShortcuts with nothing behind it that binds
  // keys: only shortcuts the desktop really bound count.
  if (m_bHotKeysMissing || (m_portalShortcuts && !m_portalShortcuts->Bound()))
    return QString::fromStdString(HotKeyCommandsHelp(DesktopOf(CurrentSessionEnvironment())));
  // Hot keys exist here but no portal holds them, so there is nothing to explain.
  if (!m_portalShortcuts) return {};
  QString text = QString::fromUtf8(capture_text::kHotKeysByDesktop);
  for (const HotKeyRow& row : HotKeyRows()) {
    const QString trigger = m_portalShortcuts->TriggerOf(row.id);
    // Only the text before the first tab is kept: "Region\tF5" would give "Region". A row without
    // a trigger is still listed, marked as not bound.
    text +=
        QStringLiteral("\n%1：%2")
            .arg(QString::fromUtf8(row.menuPrefix).section('\t', 0, 0),
                 trigger.isEmpty() ? QString::fromUtf8(capture_text::kHotKeyNotBound) : trigger);
  }
  return text;
}

CCaptureController::~CCaptureController() { UnregisterHotKeys(); }

namespace {

bool AnyRefused(const RefusedHotKeys& refused) {
  return std::find(refused.begin(), refused.end(), true) != refused.end();
}

}  // namespace

bool CCaptureController::RegisterHotKeys() {
  const bool all = quillon::RegisterHotKeys(m_profile, *m_hotKeys, m_menu, m_messages, &m_refused);
  if (AnyRefused(m_refused)) m_hotKeyRetry.start();
  // Bound now, so what the desktop made of them is known from here on.
  if (m_portalShortcuts) m_portalShortcuts->BindNow();
  // simplified() folds the line breaks into spaces, so the notice is logged as one line.
  if (const QString notice = HotKeysNotice(); !notice.isEmpty())
    DebugOutput("quillon: hot keys: " + notice.simplified().toStdString());
  return all;
}

// Also resets the retry state, so a later tick cannot claim a key again after it was released.
void CCaptureController::UnregisterHotKeys() {
  quillon::UnregisterHotKeys(*m_hotKeys);
  m_refused = {};
  m_hotKeyRetry.stop();
}

void CCaptureController::RetryRefusedHotKeys() {
  quillon::RetryRefusedHotKeys(m_profile, *m_hotKeys, m_refused);
  // Reached from the timer and from the dialog command, so either can end the retrying.
  if (!AnyRefused(m_refused)) m_hotKeyRetry.stop();
}

bool CCaptureController::HandlesCommand(int id) const {
  return id == cmd::kCaptureRegion || id == cmd::kCaptureMagnifier || id == cmd::kCaptureWindow ||
         id == cmd::kCaptureFullScreen || id == cmd::kCaptureRepeat || id == cmd::kCaptureMonitor ||
         id == cmd::kHotKeys;
}

bool CCaptureController::OnCommand(int id) {
  if (id == cmd::kHotKeys) {
    // The dialog shows each row as it is now: a holder may have let go.
    RetryRefusedHotKeys();
    CHotKeysDlg dlg(m_profile, &m_messages, m_dialogParent, &m_refused);
    dlg.SetNotice(HotKeysNotice());
    if (dlg.DoModal() == QDialog::Accepted) {
      // Release the old combinations before registering from the profile again; a cancelled dialog
      // leaves the current ones in place.
      UnregisterHotKeys();
      RegisterHotKeys();
    }
    return true;
  }
  return m_commands.OnCommand(id);
}

}  // namespace quillon
