// SPDX-License-Identifier: MIT
#include "shell/desktop/portal/portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>
#include <QUuid>

namespace quillon {

namespace {

// Makes a portal call that answers by signal look like a plain blocking one. Call subscribes to
// the expected Response path, sends the method and runs a local event loop until Finish stores an
// outcome. That outcome comes from the Response signal, from an error reply or from the timer, and
// m_done lets only the first of them count. A successful method reply ends nothing; it may only
// add a second path to listen on. The request lives on Call's stack, and its destructor drops the
// subscriptions. PortalInterfaceVersion stands apart as a blocking property read.
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// Errors that mean there is no such portal, rather than a failing one.
bool MeansNoPortal(const QString& errorName) {
  static const char* const kNames[] = {
      "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
      "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownInterface",
      "org.freedesktop.DBus.Error.UnknownObject"};
  for (const char* name : kNames)
    if (errorName == QLatin1String(name)) return true;
  return false;
}

// Leaves code at its default of 2, so neither status nor code can make succeeded() true.
PortalResponse Unanswered(PortalResponse::Status status, QString error) {
  PortalResponse r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

}  // namespace

// ":1.42" with token "quillon_ab" gives ".../request/1_42/quillon_ab".
QString CPortalRequest::RequestPath(const QString& uniqueName, const QString& token) {
  QString sender = uniqueName.startsWith(':') ? uniqueName.mid(1) : uniqueName;
  sender.replace('.', '_');
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

CPortalRequest::~CPortalRequest() {
  for (const QString& path : m_paths)
    m_bus.disconnect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(OnResponse(uint, QVariantMap)));
}

// The handle the portal returns is normally the path already expected. Skipping a known path keeps
// the slot from being connected twice and the destructor's list free of duplicates.
void CPortalRequest::Listen(const QString& path) {
  if (m_paths.contains(path)) return;
  m_bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                SLOT(OnResponse(uint, QVariantMap)));
  m_paths << path;
}

void CPortalRequest::OnResponse(uint code, const QVariantMap& results) {
  PortalResponse r;
  r.status = PortalResponse::Status::kAnswered;
  r.code = code;
  r.results = results;
  Finish(std::move(r));
}

// Later outcomes are dropped, so a Response arriving after the timeout cannot overwrite it.
// Quitting a loop that does not run yet has no effect, which is why Call checks m_done before
// exec.
void CPortalRequest::Finish(PortalResponse response) {
  if (m_done) return;
  m_done = true;
  m_response = std::move(response);
  m_loop.quit();
}

PortalResponse CPortalRequest::Call(const QDBusConnection& bus, const QString& interface,
                                    const QString& method, QVariantList arguments,
                                    QVariantMap options, int timeoutMs) {
  if (!bus.isConnected())
    return Unanswered(PortalResponse::Status::kNoPortal, QStringLiteral("no session bus"));
  CPortalRequest request(bus);
  const QString token = QStringLiteral("quillon_") + QUuid::createUuid().toString(QUuid::Id128);
  const QString expected = RequestPath(bus.baseService(), token);
  request.Listen(expected);
  // The portal builds the Request path from this token, so it must be the one RequestPath was
  // given above.
  options.insert(QStringLiteral("handle_token"), token);
  arguments << options;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortalService, kPortalObject, interface, method);
  call.setArguments(arguments);
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
  QString handle;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &request, [&] {
    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
      request.Finish(Unanswered(MeansNoPortal(reply.errorName()) ? PortalResponse::Status::kNoPortal
                                                                 : PortalResponse::Status::kFailed,
                                reply.errorName() + QStringLiteral(": ") + reply.errorMessage()));
      return;
    }
    // A portal older than handle tokens chooses its own path.
    handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty()) request.Listen(handle);
  });
  // The timeout given to asyncCall covers only the method's reply. This timer also bounds the wait
  // for the Response signal that follows it.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &request, [&] {
    request.Finish(Unanswered(PortalResponse::Status::kTimedOut,
                              QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000)));
  });
  timer.start(timeoutMs);
  if (!request.m_done) request.m_loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (request.m_response.status == PortalResponse::Status::kTimedOut) {
    // Tell the portal we no longer wait, so it can close its dialog.
    const QString path = handle.isEmpty() ? expected : handle;
    bus.call(QDBusMessage::createMethodCall(kPortalService, path, kRequestInterface,
                                            QStringLiteral("Close")),
             QDBus::NoBlock);
  }
  return request.m_response;
}

// Properties.Get wraps its value in a variant, hence the unwrapping at the end. An error, no reply
// within 5 seconds or a value that is no number all give 0, the same as a missing interface.
unsigned PortalInterfaceVersion(const QDBusConnection& bus, const QString& interface) {
  if (!bus.isConnected()) return 0;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kPortalService, kPortalObject, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << interface << QStringLiteral("version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
  if (reply.type() != QDBusMessage::ReplyMessage) return 0;
  return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

}  // namespace quillon
