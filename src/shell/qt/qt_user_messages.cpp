// SPDX-License-Identifier: MIT
#include "shell/qt/qt_user_messages.h"

#include <QMessageBox>

namespace quillon {

void QtUserMessages::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillon"), QString::fromStdString(text),
                  QMessageBox::Ok, m_parent.data());
  box.exec();
}

}  // namespace quillon
