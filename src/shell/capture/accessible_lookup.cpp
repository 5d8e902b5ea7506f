// SPDX-License-Identifier: MIT
#include "shell/capture/accessible_lookup.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

namespace quillon {

CAccessibleLookup::CAccessibleLookup(TreeFactory makeTree)
    : m_makeTree(std::move(makeTree)), m_worker(new QObject) {
  m_worker->moveToThread(&m_thread);
  connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  m_thread.start();
}

CAccessibleLookup::~CAccessibleLookup() {
  // The tree goes on the thread that made it (its bus connection lives there).
  QMetaObject::invokeMethod(m_worker, [this] { m_tree.reset(); }, Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
}

AccessibilityTree* CAccessibleLookup::Tree() {
  if (!m_tree && m_makeTree) m_tree = m_makeTree();
  return m_tree.get();
}

void CAccessibleLookup::Ask(QObject* context, const CWindowPicker::Query& query,
                            Answered answered) {
  const uint64_t generation = ++m_generation;
  // Only this thread looks at the guard; the lookup's thread just carries it.
  QPointer<QObject> guard(context);
  QMetaObject::invokeMethod(
      m_worker,
      [this, guard, query, generation, answered = std::move(answered)] {
        if (generation != m_generation) return;  // a later query came in meanwhile
        AccessibilityTree* tree = Tree();
        std::optional<AccessibleControl> control =
            tree ? tree->ControlAt(query.window, query.point) : std::nullopt;
        QMetaObject::invokeMethod(
            this,
            [guard, answered, query, control] {
              if (guard) answered(query, control);
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void CAccessibleLookup::Reset() {
  ++m_generation;
  QMetaObject::invokeMethod(
      m_worker,
      [this] {
        if (m_tree) m_tree->Reset();
      },
      Qt::QueuedConnection);
}

}  // namespace quillon
