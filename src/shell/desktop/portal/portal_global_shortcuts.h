// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>

#include "platform/global_hot_keys.h"

namespace quillon {

// Global hot keys held by the desktop through the portal's GlobalShortcuts
// (org.freedesktop.portal.GlobalShortcuts), where a program may not grab keys
// itself (Wayland). The portal binds a session's shortcuts in one request,
// so the combinations asked for are bound together on the next turn of the
// event loop, each with its combination as the preferred trigger; the desktop
// decides the trigger and may let the user change it. Asking is never
// refused here: what the desktop made of it shows in TriggerOf.
class PortalGlobalShortcuts : public QObject, public GlobalHotKeys {
  Q_OBJECT

 public:
  // `activated` gets the hot-key id (1001..1004) of a shortcut pressed.
  PortalGlobalShortcuts(QDBusConnection bus, std::function<void(int)> activated);
  ~PortalGlobalShortcuts() override;

  // Whether the desktop's portal offers GlobalShortcuts.
  static bool Available(const QDBusConnection& bus);

  bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) override;
  void UnregisterHotKey(int id) override;

  // Whether the desktop bound any of the shortcuts asked for.
  bool Bound() const { return !m_bound.empty(); }
  // The trigger the desktop reports for a bound id, empty when not bound.
  QString TriggerOf(int id) const;
  // Binds what was asked for now (otherwise on the next turn of the loop);
  // false when the portal refused or did not answer.
  bool BindNow();

 private slots:
  void OnActivated(const QDBusMessage& signal);

 private:
  bool EnsureSession();

  QDBusConnection m_bus;
  std::function<void(int)> m_activated;
  QString m_session;
  std::map<int, QString> m_wanted;  // id -> preferred trigger
  std::map<int, QString> m_bound;   // id -> the desktop's description of the trigger
  bool m_bindQueued = false;
};

}  // namespace quillon
