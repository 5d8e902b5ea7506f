// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;

namespace quillon {

// The program's icon in the notification area, there as long as the main
// window exists. Right click opens the tray menu at the pointer, a double click
// runs the menu's default item (position 0: restore the window).
//
// When the focused main window hides, the toolkit keeps the program active
// for a moment (a focus-in to another of its windows may follow) and only then
// deactivates it, which closes every popup. A right click on the icon in that
// moment opens the menu and the late deactivation shuts it again at once,
// before the menu's own keyboard grab has made the program active again, so
// the click seems lost. The tray refuses that one close.
class CSystemTray : public QObject {
  Q_OBJECT

 public:
  using CommandSink = std::function<void(int commandId)>;

  CSystemTray();
  ~CSystemTray() override;

  // Shows the icon with its tip and menu; commands of a double click go to
  // sink. Returns whether a notification area is there to show it (the icon
  // docks later when one starts).
  bool Create(const QString& tip, const QIcon& icon, int id, QMenu* menu, CommandSink sink);
  void RemoveIcon();
  bool IsEnabled() const { return m_bEnabled; }

  void OnTrayNotification(QSystemTrayIcon::ActivationReason reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_bEnabled = false;
  int m_nId = 0;
  int m_nDefaultItem = 0;
  bool m_bDefaultByPos = true;
  QMenu* m_pMenu = nullptr;
  bool m_bMenuFocused = false;  // the open menu has had the keyboard focus
  Qt::ApplicationState m_announcedState = Qt::ApplicationInactive;
  CommandSink m_sink;
  std::unique_ptr<QSystemTrayIcon> m_icon;
};

// The command id of a menu's default item, chosen by position or by id; 0
// when there is no such item.
int DefaultMenuCommand(QMenu* menu, int item, bool byPosition);

}  // namespace quillon
