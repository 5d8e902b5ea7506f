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

 private:
  bool m_bEnabled = false;
  int m_nId = 0;
  int m_nDefaultItem = 0;
  bool m_bDefaultByPos = true;
  QMenu* m_pMenu = nullptr;
  CommandSink m_sink;
  std::unique_ptr<QSystemTrayIcon> m_icon;
};

// The command id of a menu's default item, chosen by position or by id; 0
// when there is no such item.
int DefaultMenuCommand(QMenu* menu, int item, bool byPosition);

}  // namespace quillon
