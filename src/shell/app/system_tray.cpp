// SPDX-License-Identifier: MIT
#include "shell/app/system_tray.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace quillon {

int DefaultMenuCommand(QMenu* menu, int item, bool byPosition) {
  if (!menu) return 0;
  if (!byPosition) return item;
  const QList<QAction*> actions = menu->actions();
  if (item < 0 || item >= actions.size()) return 0;
  return actions[item]->data().toInt();
}

CSystemTray::CSystemTray() = default;

CSystemTray::~CSystemTray() { RemoveIcon(); }

bool CSystemTray::Create(const QString& tip, const QIcon& icon, int id, QMenu* menu,
                         CommandSink sink) {
  m_nId = id;
  m_pMenu = menu;
  m_sink = std::move(sink);
  m_icon = std::make_unique<QSystemTrayIcon>(icon);
  m_icon->setToolTip(tip.left(63));
  if (m_pMenu) {
    // The default item is drawn bold.
    const QList<QAction*> actions = m_pMenu->actions();
    if (m_bDefaultByPos && m_nDefaultItem < actions.size()) {
      QAction* item = actions[m_nDefaultItem];
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      m_pMenu->setDefaultAction(item);
    }
    m_icon->setContextMenu(m_pMenu);
    m_pMenu->installEventFilter(this);
    m_announcedState = QGuiApplication::applicationState();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { m_announcedState = state; });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
      if (window && window == m_pMenu->windowHandle()) m_bMenuFocused = true;
    });
  }
  connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTray::OnTrayNotification);
  m_icon->show();
  m_bEnabled = QSystemTrayIcon::isSystemTrayAvailable();
  return m_bEnabled;
}

void CSystemTray::RemoveIcon() {
  if (m_icon) m_icon->hide();
  m_icon.reset();
  m_bEnabled = false;
}

bool CSystemTray::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_pMenu) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::Show) m_bMenuFocused = false;
  // A close while the toolkit is between taking the new state and announcing
  // it comes from that state change; before the menu has had the focus it is
  // the late deactivation of a window that hid before the menu opened.
  if (event->type() == QEvent::Close && !m_bMenuFocused &&
      QGuiApplication::applicationState() != m_announcedState) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void CSystemTray::OnTrayNotification(QSystemTrayIcon::ActivationReason reason) {
  // Right click: Qt opens the context menu itself. A single click does nothing.
  if (reason != QSystemTrayIcon::DoubleClick) return;
  if (QWidget* window = QApplication::activeWindow()) window->activateWindow();
  const int command = DefaultMenuCommand(m_pMenu, m_nDefaultItem, m_bDefaultByPos);
  if (command && m_sink) m_sink(command);
}

}  // namespace quillon
