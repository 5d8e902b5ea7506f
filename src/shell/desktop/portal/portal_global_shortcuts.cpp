// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/portal_global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>
#include <QUuid>
#include <array>

#include "capture/capture_strings.h"
#include "capture/hot_keys.h"
#include "shell/desktop/portal/portal_request.h"
#include "shell/desktop/portal/portal_shortcut.h"

namespace quillon {

namespace {

// Turns hot-key registrations into shortcuts bound in one portal session, and the portal's
// Activated signals back into hot-key ids. RegisterHotKey only records a trigger in m_wanted and
// queues a bind; BindNow opens the session if needed, sends all of m_wanted and fills m_bound from
// the answer. OnActivated then checks a signal against the session and m_wanted before it calls
// the callback.
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr int kTimeoutMs = 30000;

// The four captures by hot-key id, with the portal's shortcut ids.
struct Shortcut {
  int id;
  const char* name;
  const char* description;
};
constexpr std::array<Shortcut, 4> kShortcuts{{
    {1001, "region", capture_text::kRegionShortcut},
    {1002, "window", capture_text::kWindowShortcut},
    {1003, "full", capture_text::kFullScreenShortcut},
    {1004, "last", capture_text::kRepeatShortcut},
}};

const Shortcut* ShortcutOf(int id) {
  for (const Shortcut& s : kShortcuts)
    if (s.id == id) return &s;
  return nullptr;
}

const Shortcut* ShortcutNamed(const QString& name) {
  for (const Shortcut& s : kShortcuts)
    if (name == QLatin1String(s.name)) return &s;
  return nullptr;
}

// QtDBus leaves an array of structures as an unconverted QDBusArgument; a missing or differently
// typed value gives an empty list.
QList<PortalShortcut> ShortcutsIn(const QVariant& value) {
  QList<PortalShortcut> list;
  if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> list;
  return list;
}

}  // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus,
                                             std::function<void(int)> activated)
    : m_bus(std::move(bus)), m_activated(std::move(activated)) {
  // QtDBus can marshal the list that BindNow sends only once both types are registered.
  qDBusRegisterMetaType<PortalShortcut>();
  qDBusRegisterMetaType<QList<PortalShortcut>>();
  m_bus.connect(kPortalService, kPortalObject, kInterface, QStringLiteral("Activated"), this,
                SLOT(OnActivated(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
  m_bus.disconnect(kPortalService, kPortalObject, kInterface, QStringLiteral("Activated"), this,
                   SLOT(OnActivated(QDBusMessage)));
  // Closing the session releases the shortcuts.
  if (!m_session.isEmpty())
    m_bus.call(QDBusMessage::createMethodCall(kPortalService, m_session,
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
}

bool PortalGlobalShortcuts::Available(const QDBusConnection& bus) {
  return PortalInterfaceVersion(bus, QString::fromLatin1(kInterface)) > 0;
}

// True means the wish was recorded, not that the desktop bound it. An id outside the table is
// refused, and a repeated id replaces its earlier trigger.
bool PortalGlobalShortcuts::RegisterHotKey(int id, unsigned modifiers, int virtualKey) {
  if (!ShortcutOf(id)) return false;
  m_wanted[id] = QString::fromStdString(ShortcutTrigger(modifiers, virtualKey));
  // Four registrations in one turn of the loop queue one timer and so make one request.
  if (!m_bindQueued) {
    m_bindQueued = true;
    // A direct BindNow clears the flag before the timer fires, and the timer then does nothing.
    QTimer::singleShot(0, this, [this] {
      if (m_bindQueued) BindNow();
    });
  }
  return true;
}

// The portal is not told: the id is dropped here, and OnActivated ignores its signals because it
// is no longer in m_wanted.
void PortalGlobalShortcuts::UnregisterHotKey(int id) {
  m_wanted.erase(id);
  m_bound.erase(id);
}

QString PortalGlobalShortcuts::TriggerOf(int id) const {
  auto it = m_bound.find(id);
  return it == m_bound.end() ? QString() : it->second;
}

bool PortalGlobalShortcuts::EnsureSession() {
  if (!m_session.isEmpty()) return true;
  // Id128 writes the UUID as 32 hex digits without braces or dashes, which keeps the token valid
  // as an element of an object path.
  const QString token = QStringLiteral("quillon_") + QUuid::createUuid().toString(QUuid::Id128);
  const PortalResponse answer =
      CPortalRequest::Call(m_bus, QString::fromLatin1(kInterface), QStringLiteral("CreateSession"),
                           {}, {{QStringLiteral("session_handle_token"), token}}, kTimeoutMs);
  if (!answer.succeeded()) return false;
  // A string by the documentation; some portals send an object path.
  const QVariant handle = answer.results.value(QStringLiteral("session_handle"));
  m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                   : handle.toString();
  // An empty handle counts as failure and leaves m_session empty, so the next bind tries to create
  // a session again.
  return !m_session.isEmpty();
}

bool PortalGlobalShortcuts::BindNow() {
  // Cleared before anything can fail, so that a later registration can queue another bind.
  m_bindQueued = false;
  if (m_wanted.empty() || !EnsureSession()) return false;
  QList<PortalShortcut> shortcuts;
  for (const auto& [id, trigger] : m_wanted) {
    // Never null, since RegisterHotKey lets only ids from the table into m_wanted.
    const Shortcut* s = ShortcutOf(id);
    QVariantMap properties{{QStringLiteral("description"), QString::fromUtf8(s->description)}};
    if (!trigger.isEmpty()) properties.insert(QStringLiteral("preferred_trigger"), trigger);
    shortcuts << PortalShortcut{QString::fromLatin1(s->name), properties};
  }
  const PortalResponse answer = CPortalRequest::Call(
      m_bus, QString::fromLatin1(kInterface), QStringLiteral("BindShortcuts"),
      {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()},
      {}, kTimeoutMs);
  if (!answer.succeeded()) return false;
  // The answer replaces the earlier bindings, so an id it leaves out is no longer bound; a failed
  // request above keeps them.
  m_bound.clear();
  // An entry "region" described as "Ctrl+Print" sets m_bound[1001] to that text. Unknown names are
  // skipped; a missing description is stored empty, yet the id still counts as bound.
  for (const PortalShortcut& s : ShortcutsIn(answer.results.value(QStringLiteral("shortcuts"))))
    if (const Shortcut* known = ShortcutNamed(s.id))
      m_bound[known->id] = s.properties.value(QStringLiteral("trigger_description")).toString();
  return true;
}

void PortalGlobalShortcuts::OnActivated(const QDBusMessage& signal) {
  // (session handle, shortcut id, timestamp, options)
  const QVariantList args = signal.arguments();
  if (args.size() < 2) return;
  const QString session = args[0].value<QDBusObjectPath>().path();
  const QString shortcut = args[1].toString();
  // Only our session's shortcuts come with our session's path; one may come
  // before the answer to the binding request has been read.
  if (session != m_session) return;
  // Tests m_wanted rather than m_bound, which is still unfilled if a press arrives before the
  // binding answer; "window" calls the callback with 1002.
  if (const Shortcut* s = ShortcutNamed(shortcut); s && m_wanted.count(s->id) && m_activated)
    m_activated(s->id);
}

}  // namespace quillon
