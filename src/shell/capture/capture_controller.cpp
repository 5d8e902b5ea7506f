// SPDX-License-Identifier: MIT
#include "shell/capture/capture_controller.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

#include "capture/capture_strings.h"
#include "capture/hot_keys.h"
#include "platform/user_messages.h"
#include "shell/capture/capture_view.h"
#include "shell/capture/hot_keys_dlg.h"
#include "shell/portal/portal_global_shortcuts.h"
#include "shell/x11/atspi_tree.h"
#include "shell/x11/x11_global_hot_keys.h"

namespace quillon {

namespace {

// Where there are no global hot keys (no X server) there is nothing to
// refuse: only the menu texts are written.
class NoHotKeys : public GlobalHotKeys {
 public:
  bool RegisterHotKey(int, unsigned, int) override { return true; }
  void UnregisterHotKey(int) override {}
};

}  // namespace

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
                   ? std::make_unique<CAccessibleLookup>(
                         [] { return std::make_unique<CAtSpiTree>(); })
                   : nullptr),
      m_overlay(m_platform.windows.get(), m_lookup.get()),
      m_routines(doc, *m_platform.screen, m_overlay, messages,
                 [this] {
                   // Let the minimised window's repaints happen before the grab.
                   QCoreApplication::processEvents();
                   if (m_connection.ok())
                     free(xcb_get_input_focus_reply(
                         m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
                 }),
      m_commands(doc, host, m_routines) {
  auto activated = [this](int id) { m_commands.OnHotKey(id); };
  if (m_connection.ok()) {
    m_hotKeys = std::make_unique<X11GlobalHotKeys>(m_connection, activated);
  } else if (m_platform.backend != CaptureBackend::kX11 &&
             PortalGlobalShortcuts::Available(QDBusConnection::sessionBus())) {
    auto portal = std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), activated);
    m_portalShortcuts = portal.get();
    m_hotKeys = std::move(portal);
  } else {
    m_hotKeys = std::make_unique<NoHotKeys>();
    // Offscreen there is no desktop to tell about; on Wayland there is.
    m_bHotKeysMissing = m_platform.backend != CaptureBackend::kX11;
  }
  m_hotKeyRetry.setInterval(kHotKeyRetryMs);
  QObject::connect(&m_hotKeyRetry, &QTimer::timeout, [this] { RetryRefusedHotKeys(); });
}

CapturePrompts CCaptureController::WindowPrompts() {
  CapturePrompts prompts;
  prompts.tell = [this](const std::string& text) { m_messages.ShowMessage(text); };
  prompts.ask = [this](const std::string& text) {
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
  if (!m_portalShortcuts) return {};
  QString text = QString::fromUtf8(capture_text::kHotKeysByDesktop);
  for (const HotKeyRow& row : HotKeyRows()) {
    const QString trigger = m_portalShortcuts->TriggerOf(row.id);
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
  return all;
}

void CCaptureController::UnregisterHotKeys() {
  quillon::UnregisterHotKeys(*m_hotKeys);
  m_refused = {};
  m_hotKeyRetry.stop();
}

void CCaptureController::RetryRefusedHotKeys() {
  quillon::RetryRefusedHotKeys(m_profile, *m_hotKeys, m_refused);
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
      UnregisterHotKeys();
      RegisterHotKeys();
    }
    return true;
  }
  return m_commands.OnCommand(id);
}

CViewCaptureCommands::CViewCaptureCommands(CQuillonCaptureView& view, CQuillonCaptureDoc& doc,
                                           Profile& profile, UserMessages& messages,
                                           QMenuBar* menuBar)
    : m_host(view),
      m_menu(menuBar),
      m_controller(doc, m_host, profile, messages, &m_menu, view.window()) {}

QWidget* CViewCaptureHost::MainWindow() const { return m_view.window(); }

bool CViewCaptureHost::HasMainWindow() const {
  QWidget* w = MainWindow();
  return w && w != &m_view;
}

bool CViewCaptureHost::IsMainWindowVisible() const { return MainWindow()->isVisible(); }

void CViewCaptureHost::MinimizeMainWindow() {
  QWidget* w = MainWindow();
  // A Wayland compositor may ignore a request to minimise (sway does), and
  // the window would be in the picture: there it is hidden until restored.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    w->hide();
    return;
  }
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->showMinimized();
  w->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void CViewCaptureHost::ShowMainWindow() {
  QWidget* w = MainWindow();
  w->showNormal();
  w->raise();
  w->activateWindow();
}

void CViewCaptureHost::SetScrollSizes(int width, int height) {
  m_view.SetScrollSizes(width, height);
}

CDocumentObserver* CViewCaptureHost::ClipboardOwner() { return &m_view; }

void CMenuBarCaptureTexts::SetCaptureItemText(int position, int command, const std::string& text) {
  if (!m_menuBar) return;
  const QList<QAction*> menus = m_menuBar->actions();
  if (menus.size() < 4 || !menus[3]->menu()) return;
  const QList<QAction*> items = menus[3]->menu()->actions();
  if (position < 0 || position >= items.size()) return;
  QAction* item = items[position];
  // Only the text changes (the accelerator after the tab); a menu laid out
  // differently is left alone rather than relabelled wrongly.
  if (item->data().isValid() && item->data().toInt() != command) return;
  item->setText(QString::fromStdString(text));
}

}  // namespace quillon
