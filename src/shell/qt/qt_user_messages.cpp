// SPDX-License-Identifier: MIT
#include "shell/qt/qt_user_messages.h"

#include <QMessageBox>

#include "platform/debug_output.h"

namespace quillon {

void QtUserMessages::ShowMessage(const std::string& text) {
  // Tests on desktops without a window tree to search read the text here.
  DebugOutput("quillon: message: " + text);
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillon"), QString::fromStdString(text),
                  QMessageBox::Ok, m_parent.data());
  box.exec();
}

}  // namespace quillon
