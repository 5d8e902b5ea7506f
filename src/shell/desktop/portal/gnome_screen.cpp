// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/gnome_screen.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMap>
#include <QStringList>

#include "capture/capture_strings.h"

namespace quillon {

namespace {

namespace t = capture_text;

// Takes a screenshot through the portal while following the permission GNOME stores for it. Grab
// reads the stored answer, tells the user if there is none, sends the request, and reads the store
// again if that fails, since the answer may have changed meanwhile. A stored no, found before or
// after the request, leads to Denied, which can offer the interactive screenshot instead.
constexpr const char* kStoreService = "org.freedesktop.impl.portal.PermissionStore";
constexpr const char* kStoreObject = "/org/freedesktop/impl/portal/PermissionStore";
constexpr const char* kNotFound = "org.freedesktop.portal.Error.NotFound";

// False both for a no and when no ask callback is set, so callers test the callback themselves to
// choose the failure they report.
bool Ask(const CapturePrompts& prompts, const char* what, const char* question) {
  return prompts.ask && prompts.ask(std::string(what) + "\n\n" + question);
}

}  // namespace

ScreenshotPermission LookUpScreenshotPermission(const QDBusConnection& bus) {
  if (!bus.isConnected()) return ScreenshotPermission::kUnknown;
  QDBusMessage lookup = QDBusMessage::createMethodCall(
      kStoreService, kStoreObject, kStoreService, QStringLiteral("Lookup"));
  lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
  const QDBusMessage reply = bus.call(lookup, QDBus::Block, 5000);
  // NotFound means nothing is decided yet; another error leaves the state unknown, and Grab then
  // makes its request without a notice or a retry.
  if (reply.type() == QDBusMessage::ErrorMessage)
    return reply.errorName() == QLatin1String(kNotFound) ? ScreenshotPermission::kUnset
                                                         : ScreenshotPermission::kUnknown;
  // (a{sas} permissions, v data): the answer for programs outside a sandbox
  // is the entry of the empty app id.
  QMap<QString, QStringList> permissions;
  reply.arguments().value(0).value<QDBusArgument>() >> permissions;
  const auto it = permissions.constFind(QString());
  if (it == permissions.constEnd() || it->isEmpty()) return ScreenshotPermission::kUnset;
  if (it->first() == QLatin1String("yes")) return ScreenshotPermission::kYes;
  if (it->first() == QLatin1String("no")) return ScreenshotPermission::kNo;
  return ScreenshotPermission::kUnknown;
}

GnomeScreen::GnomeScreen(CapturePrompts prompts, QDBusConnection bus)
    : PortalScreen(bus), m_prompts(std::move(prompts)), m_bus(std::move(bus)) {}

ScreenGrab GnomeScreen::Denied() {
  if (Ask(m_prompts, t::kGnomeDenied, t::kAskInteractive)) return Request(true);
  // Told already when asked; otherwise the failure's message tells.
  return ScreenGrab::Failed(m_prompts.ask ? GrabFailure::kDeclined : GrabFailure::kPermissionDenied,
                            "the screenshot permission is no");
}

ScreenGrab GnomeScreen::Grab() {
  for (;;) {
    const ScreenshotPermission before = LookUpScreenshotPermission(m_bus);
    if (before == ScreenshotPermission::kNo) return Denied();
    if (before == ScreenshotPermission::kUnset && m_prompts.tell) m_prompts.tell(t::kGnomeWillAsk);
    ScreenGrab grab = Request(false);
    // Only a grab that began with kUnset goes on below: after kYes or kUnknown a failure is
    // returned as it is.
    if (grab.ok() || before != ScreenshotPermission::kUnset ||
        grab.failure == GrabFailure::kNoPortal || grab.failure == GrabFailure::kCancelled)
      return grab;
    // The question went unanswered, or was answered after the portal gave up.
    switch (LookUpScreenshotPermission(m_bus)) {
      // A late yes gets one more request, whose result is final even if it fails.
      case ScreenshotPermission::kYes:
        return Request(false);
      case ScreenshotPermission::kNo:
        return Denied();
      case ScreenshotPermission::kUnset:
      case ScreenshotPermission::kUnknown:
        break;
    }
    // Still undecided: a yes here restarts the loop at the first lookup.
    if (!Ask(m_prompts, t::kGnomeUnanswered, t::kAskAgain))
      return ScreenGrab::Failed(m_prompts.ask ? GrabFailure::kDeclined
                                              : GrabFailure::kPermissionUnanswered,
                                "nobody answered GNOME's question");
  }
}

}  // namespace quillon
