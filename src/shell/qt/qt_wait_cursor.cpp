// SPDX-License-Identifier: MIT
#include "shell/qt/qt_wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace quillon {

// Pushes and pops Qt's stack of override cursors, so each begin needs its own end.
void QtWaitCursor::BeginWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtWaitCursor::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace quillon
