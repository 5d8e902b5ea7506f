// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace quillon {

// The desktop portal's bus name and object.
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalObject = "/org/freedesktop/portal/desktop";

// What became of one portal request.
struct PortalResponse {
  enum class Status {
    kAnswered,  // the portal answered: see code and results
    kNoPortal,  // no portal on the bus, or it lacks the interface
    kFailed,    // the call itself failed
    kTimedOut,  // no answer in time
  };
  Status status = Status::kFailed;
  unsigned code = 2;  // the portal's answer: 0 done, 1 cancelled, 2 ended otherwise
  QVariantMap results;
  QString error;  // what went wrong when not answered

  bool succeeded() const { return status == Status::kAnswered && code == 0; }
};

// One call to a portal method that answers later through a Request object's
// Response signal. The signal is subscribed to before the call, at the path
// the portal derives from our handle token (a fast portal answers before the
// call returns), and the answer is awaited in a local event loop that takes
// no user input.
class CPortalRequest : public QObject {
  Q_OBJECT

 public:
  // Calls interface.method(arguments..., options) on the portal; options get
  // the handle token.
  static PortalResponse Call(const QDBusConnection& bus, const QString& interface,
                             const QString& method, QVariantList arguments, QVariantMap options,
                             int timeoutMs);

  // The Request object's path for a token: the caller's unique name without
  // its colon, dots as underscores.
  static QString RequestPath(const QString& uniqueName, const QString& token);

 private slots:
  void OnResponse(uint code, const QVariantMap& results);

 private:
  explicit CPortalRequest(const QDBusConnection& bus) : m_bus(bus) {}
  ~CPortalRequest() override;
  void Listen(const QString& path);
  void Finish(PortalResponse response);

  QDBusConnection m_bus;
  QStringList m_paths;
  QEventLoop m_loop;
  PortalResponse m_response;
  bool m_done = false;
};

// Whether the portal offers an interface, and its version (0 when it does not).
unsigned PortalInterfaceVersion(const QDBusConnection& bus, const QString& interface);

}  // namespace quillon
