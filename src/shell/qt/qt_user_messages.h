// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/user_messages.h"

namespace quillon {

// OK-only message boxes titled with the program's name, over the given window.
class QtUserMessages : public UserMessages {
 public:
  explicit QtUserMessages(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  void ShowMessage(const std::string& text) override;

 private:
  QPointer<QWidget> m_parent;
};

}  // namespace quillon
