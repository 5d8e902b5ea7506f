// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/accessibility_tree.h"

namespace quillon {

// The desktop's accessibility tree over the AT-SPI2 bus (D-Bus), where one
// runs. A top-level X window is matched to an application's frame by its
// process and its rectangle; inside the frame the deepest shown component
// under the point is found with the Component interface, in screen
// coordinates. Every call waits at most kCallTimeoutMs; an application that
// lets one run out is not asked again until Reset. Use from one thread only.
class CAtSpiTree : public AccessibilityTree {
 public:
  static constexpr int kCallTimeoutMs = 150;

  // Connects to the accessibility bus named by AT_SPI_BUS_ADDRESS or by the
  // session bus's org.a11y.Bus (never starting one that does not run).
  CAtSpiTree();
  ~CAtSpiTree() override;
  CAtSpiTree(const CAtSpiTree&) = delete;
  CAtSpiTree& operator=(const CAtSpiTree&) = delete;

  std::optional<AccessibleControl> ControlAt(const WindowNode& window, Point p) override;
  void Reset() override;

  // One accessible object: the D-Bus name of its application and its path.
  struct Ref {
    QString service;
    QString path;
    bool operator<(const Ref& o) const {
      return service != o.service ? service < o.service : path < o.path;
    }
  };

 private:
  std::optional<QDBusMessage> Call(const Ref& object, const char* interface, const char* method,
                                   const QList<QVariant>& arguments = {});
  std::vector<Ref> Children(const Ref& object);
  std::optional<Rect> ShownExtents(const Ref& object);
  std::optional<Ref> FrameOf(const WindowNode& window);
  std::vector<Ref> Applications();
  uint32_t ProcessOf(const QString& service);

  std::unique_ptr<QDBusConnection> m_bus;
  QString m_connectionName;
  std::optional<std::vector<Ref>> m_applications;
  std::unordered_map<uint64_t, std::optional<Ref>> m_frames;  // per top-level window
  std::unordered_map<std::string, uint32_t> m_processes;      // per application
  std::set<QString> m_silent;  // applications that let a call time out
};

}  // namespace quillon
