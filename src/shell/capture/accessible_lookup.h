// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "capture/window_picker.h"
#include "platform/accessibility_tree.h"

namespace quillon {

// Asks the accessibility tree on a thread of its own, so the overlay paints
// and follows the pointer however slowly a program answers. Only the latest
// query counts: one asked before it and not yet started is dropped.
class CAccessibleLookup : public QObject {
 public:
  using TreeFactory = std::function<std::unique_ptr<AccessibilityTree>()>;
  using Answered =
      std::function<void(const CWindowPicker::Query&, const std::optional<AccessibleControl>&)>;

  // The tree is made on the lookup's thread, on first use.
  explicit CAccessibleLookup(TreeFactory makeTree);
  ~CAccessibleLookup() override;

  // Asks; `answered` runs on `context`'s thread, and not at all once
  // `context` is gone.
  void Ask(QObject* context, const CWindowPicker::Query& query, Answered answered);
  // Forgets what the tree learned (the desktop was frozen anew).
  void Reset();

 private:
  AccessibilityTree* Tree();  // on the lookup's thread only

  TreeFactory m_makeTree;
  std::unique_ptr<AccessibilityTree> m_tree;
  QThread m_thread;
  QObject* m_worker;  // lives on m_thread
  std::atomic<uint64_t> m_generation{0};
};

}  // namespace quillon
