// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "shell/settings/data_exchange.h"
#include "shell/settings/dialog_builder.h"

namespace quillon {

class UserMessages;

// A modal dialog built from a template: button 1 is OK (controls to members,
// then close), button 2 and Escape are Cancel.
class CTemplateDialog : public QDialog, public CDataExchangeHost {
  Q_OBJECT

 public:
  CTemplateDialog(const DialogTemplate& dialog, UserMessages* messages, QWidget* parent);

  // Initialises the dialog and runs it; QDialog::Accepted on OK.
  int DoModal();

  template <typename T>
  T* Item(int id) const {
    return DialogItem<T>(this, id);
  }

 protected:
  // Shows the members in the controls; dialogs add their own set-up.
  virtual void OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void reject() override { OnCancel(); }
  void EndCancel() { QDialog::reject(); }

  QWidget* ExchangeHost() override { return this; }
  UserMessages* ExchangeMessages() override { return m_pMessages; }

 private:
  UserMessages* m_pMessages;
};

}  // namespace quillon
