// SPDX-License-Identifier: MIT
#include "shell/desktop/atspi/atspi_tree.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>

#include "capture/selection_geometry.h"

namespace quillon {

namespace {

// Finds the deepest accessible control under a screen point in a given program window, by asking
// programs over the AT-SPI bus. The constructor connects only to a bus that already runs; without
// one, lookups find nothing. ControlAt gets the window's top-level object from FrameOf, then
// descends child by child. Queries to programs go through Call, which limits the wait and
// remembers services that did not answer. Applications, process ids, frames and silent services
// stay cached until Reset.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr uint32_t kScreenCoordinates = 0;
constexpr int kStateShowing = 25;
constexpr int kStateVisible = 30;
// Deeper than any toolkit nests its controls.
constexpr int kMaxDepth = 32;

using Ref = CAtSpiTree::Ref;

QDBusMessage BusCall(const QString& service, const QString& path, const char* interface,
                     const char* method, const QList<QVariant>& arguments) {
  QDBusMessage message =
      QDBusMessage::createMethodCall(service, path, QString::fromLatin1(interface),
                                     QString::fromLatin1(method));
  message.setArguments(arguments);
  return message;
}

// Callers take the first argument unchecked, so a reply without arguments counts as a failure.
bool Replied(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// The session bus, if the desktop has one; never started here (with no
// address libdbus would try to launch one).
bool SessionBusExists() {
  // A set address is enough; otherwise the socket named "bus" in the runtime directory has to
  // exist.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// Where the accessibility bus listens, when one runs.
QString AccessibilityBusAddress() {
  // An address given in the environment wins and spares both calls on the session bus.
  const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
  if (!given.isEmpty()) return given;
  if (!SessionBusExists()) return {};
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return {};
  // Asking org.a11y.Bus itself would start the bus; only a running one counts.
  const QDBusMessage owned = session.call(
      BusCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
              "org.freedesktop.DBus", "NameHasOwner", {QStringLiteral("org.a11y.Bus")}),
      QDBus::Block, CAtSpiTree::kCallTimeoutMs);
  if (!Replied(owned) || !owned.arguments().front().toBool()) return {};
  const QDBusMessage address =
      session.call(BusCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                           "org.a11y.Bus", "GetAddress", {}),
                   QDBus::Block, CAtSpiTree::kCallTimeoutMs);
  return Replied(address) ? address.arguments().front().toString() : QString();
}

// The reply must have passed Replied, since front() needs at least one argument. Arrays and
// structures arrive from QtDBus as a QDBusArgument that is still to be read.
QDBusArgument ArgumentOf(const QDBusMessage& reply) {
  return qvariant_cast<QDBusArgument>(reply.arguments().front());
}

// Reads one pair of bus name and object path, in that order, and moves the argument on to the next
// element, which is what lets Children call it in a loop.
Ref ReadRef(const QDBusArgument& argument) {
  Ref ref;
  QDBusObjectPath path;
  argument.beginStructure();
  argument >> ref.service >> path;
  argument.endStructure();
  ref.path = path.path();
  return ref;
}

// The cast makes the product 64 bits wide: 50000 by 50000 is 2500000000, too much for a 32-bit
// int.
int64_t Area(Rect r) { return r.IsEmpty() ? 0 : static_cast<int64_t>(r.Width()) * r.Height(); }

// How well a frame's extents match a window: the area they share when it is
// most of both, else 0.
int64_t Match(Rect extents, Rect window) {
  // A frame of 100 by 100 wholly inside a window of 120 by 100 shares 10000; twice that reaches
  // both 10000 and 12000, so the match is 10000. In a window of 300 by 100 it would be 0, as 20000
  // is below 30000.
  const int64_t shared = Area(IntersectRect(extents, window));
  return shared * 2 >= Area(extents) && shared * 2 >= Area(window) ? shared : 0;
}

}  // namespace

// The object's address makes the connection name unique among living trees, so that one tree's
// destructor does not close another's connection.
CAtSpiTree::CAtSpiTree()
    : m_connectionName(QStringLiteral("quillon-atspi-%1").arg(reinterpret_cast<quintptr>(this))) {
  const QString address = AccessibilityBusAddress();
  if (address.isEmpty()) return;
  auto bus = std::make_unique<QDBusConnection>(
      QDBusConnection::connectToBus(address, m_connectionName));
  // m_bus is set only for a working connection; elsewhere a null m_bus means there is no
  // accessibility.
  if (bus->isConnected()) m_bus = std::move(bus);
}

CAtSpiTree::~CAtSpiTree() {
  // The handle goes first, because Qt keeps a connection open while a QDBusConnection still refers
  // to it.
  m_bus.reset();
  QDBusConnection::disconnectFromBus(m_connectionName);
}

// Forgets what was learned about the desktop but keeps the connection. Until this is called, new
// programs, moved windows and recovered services go unnoticed.
void CAtSpiTree::Reset() {
  m_applications.reset();
  m_frames.clear();
  m_processes.clear();
  m_silent.clear();
}

std::optional<QDBusMessage> CAtSpiTree::Call(const Ref& object, const char* interface,
                                             const char* method,
                                             const QList<QVariant>& arguments) {
  // A service that once ran into the time limit is not asked again before Reset, so a hung program
  // costs one wait and not one for every query.
  if (!m_bus || m_silent.count(object.service)) return std::nullopt;
  QDBusMessage reply = m_bus->call(BusCall(object.service, object.path, interface, method, arguments),
                                   QDBus::Block, kCallTimeoutMs);
  // Other errors, such as an interface the object lacks, fail this call only and leave the service
  // in use.
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
      m_silent.insert(object.service);
    return std::nullopt;
  }
  if (!Replied(reply)) return std::nullopt;
  return reply;
}

// A failed call gives an empty list, the same as an object without children.
std::vector<Ref> CAtSpiTree::Children(const Ref& object) {
  std::vector<Ref> children;
  std::optional<QDBusMessage> reply = Call(object, kAccessible, "GetChildren");
  if (!reply) return children;
  const QDBusArgument argument = ArgumentOf(*reply);
  argument.beginArray();
  while (!argument.atEnd()) children.push_back(ReadRef(argument));
  argument.endArray();
  return children;
}

// Gives the object's screen rectangle only when it is both showing and visible and the rectangle
// is not empty; a failed query also gives nothing.
std::optional<Rect> CAtSpiTree::ShownExtents(const Ref& object) {
  std::optional<QDBusMessage> state = Call(object, kAccessible, "GetState");
  if (!state) return std::nullopt;
  std::vector<uint32_t> bits;
  const QDBusArgument words = ArgumentOf(*state);
  words.beginArray();
  while (!words.atEnd()) {
    uint32_t word = 0;
    words >> word;
    bits.push_back(word);
  }
  words.endArray();
  // The states come as a bit set in 32-bit words: state 25 is bit 25 of word 0, and a state 35
  // would be bit 3 of word 1. A word the reply lacks counts as unset.
  const auto has = [&bits](int state) {
    const size_t word = static_cast<size_t>(state) / 32;
    return word < bits.size() && ((bits[word] >> (state % 32)) & 1u);
  };
  if (!has(kStateShowing) || !has(kStateVisible)) return std::nullopt;
  std::optional<QDBusMessage> extents =
      Call(object, kComponent, "GetExtents", {QVariant::fromValue(kScreenCoordinates)});
  if (!extents) return std::nullopt;
  int x = 0, y = 0, w = 0, h = 0;
  // The const matters: it selects the reading forms of beginStructure and endStructure, while a
  // non-const argument would pick the writing ones.
  const QDBusArgument box = ArgumentOf(*extents);
  box.beginStructure();
  box >> x >> y >> w >> h;
  box.endStructure();
  const Rect r{x, y, x + w, y + h};
  if (r.IsEmpty()) return std::nullopt;
  return r;
}

std::vector<Ref> CAtSpiTree::Applications() {
  // An empty list is cached too, so a registry that failed to answer is not asked again before
  // Reset.
  if (!m_applications)
    m_applications = Children(Ref{QStringLiteral("org.a11y.atspi.Registry"),
                                  QStringLiteral("/org/a11y/atspi/accessible/root")});
  return *m_applications;
}

uint32_t CAtSpiTree::ProcessOf(const QString& service) {
  const std::string key = service.toStdString();
  auto known = m_processes.find(key);
  if (known != m_processes.end()) return known->second;
  std::optional<QDBusMessage> reply =
      Call(Ref{QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")},
           "org.freedesktop.DBus", "GetConnectionUnixProcessID", {service});
  // 0 stands for an unknown process and is cached as well; FrameOf then passes over that
  // application for a window whose pid is known.
  const uint32_t pid = reply ? reply->arguments().front().toUInt() : 0;
  m_processes.emplace(key, pid);
  return pid;
}

// Picks, among the top-level objects of the window's process, the one that overlaps the window
// best. A window with pid 0 is compared with those of every application.
std::optional<Ref> CAtSpiTree::FrameOf(const WindowNode& window) {
  auto known = m_frames.find(window.id);
  if (known != m_frames.end()) return known->second;
  std::optional<Ref> best;
  int64_t bestMatch = 0;
  for (const Ref& application : Applications()) {
    if (window.pid != 0 && ProcessOf(application.service) != window.pid) continue;
    for (const Ref& frame : Children(application)) {
      std::optional<Rect> extents = ShownExtents(frame);
      if (!extents) continue;
      // Toolkits differ: some report the program window, some the frame round it.
      const int64_t match = std::max(Match(*extents, window.client), Match(*extents, window.rect));
      // Starting from 0, this never accepts a frame without a sufficient match, and of equal
      // matches the first stays.
      if (match > bestMatch) {
        best = frame;
        bestMatch = match;
      }
    }
  }
  // Failure is stored too, so a window without a frame is searched for once until Reset.
  m_frames.emplace(window.id, best);
  return best;
}

std::optional<AccessibleControl> CAtSpiTree::ControlAt(const WindowNode& window, Point p) {
  if (!m_bus) return std::nullopt;
  std::optional<Ref> frame = FrameOf(window);
  if (!frame) return std::nullopt;
  Ref current = *frame;
  std::optional<Rect> shown;
  // Each step asks the current object for its child at the point. The limit also ends the descent
  // if objects refer to each other in a circle.
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    std::optional<QDBusMessage> reply =
        Call(current, kComponent, "GetAccessibleAtPoint",
             {p.x, p.y, QVariant::fromValue(kScreenCoordinates)});
    if (!reply) break;
    const Ref child = ReadRef(ArgumentOf(*reply));
    // No object, or the object itself, means nothing lies deeper, so the current one is the
    // answer.
    if (child.path.isEmpty() || child.path == QLatin1String(kNullPath) ||
        (child.service == current.service && child.path == current.path))
      break;
    std::optional<Rect> extents = ShownExtents(child);
    // A child that is hidden or does not contain the point ends the descent, and the last good
    // parent is kept.
    if (!extents || !extents->Contains(p)) break;
    // What lies outside its parents (scrolled out of view) is not on the screen.
    shown = shown ? IntersectRect(*shown, *extents) : *extents;
    current = child;
  }
  // The frame itself is never returned: shown is set only once a child has been accepted.
  if (!shown || shown->IsEmpty()) return std::nullopt;
  std::optional<QDBusMessage> count = Call(current, kProperties, "Get",
                                           {QString::fromLatin1(kAccessible),
                                            QStringLiteral("ChildCount")});
  // If the child count cannot be had, the control is reported as not being a leaf.
  const bool leaf =
      count && qvariant_cast<QDBusVariant>(count->arguments().front()).variant().toInt() == 0;
  return AccessibleControl{*shown, leaf};
}

}  // namespace quillon
