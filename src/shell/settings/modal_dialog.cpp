// SPDX-License-Identifier: MIT
#include "shell/settings/modal_dialog.h"

#include <QPushButton>

namespace quillon {

CTemplateDialog::CTemplateDialog(const DialogTemplate& dialog, UserMessages* messages,
                                 QWidget* parent)
    : QDialog(parent), m_pMessages(messages) {
  BuildDialog(this, dialog);
  setFixedSize(size());
  if (auto* ok = Item<QPushButton>(1)) connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  if (auto* cancel = Item<QPushButton>(2))
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Runs OnInitDialog here and not in the constructor, so that overrides in derived dialogs are
// reached and members the caller set after construction are shown.
int CTemplateDialog::DoModal() {
  OnInitDialog();
  return exec();
}

void CTemplateDialog::OnInitDialog() { UpdateData(false); }

void CTemplateDialog::OnOK() {
  if (UpdateData(true)) accept();
}

// Calling reject() here would recurse without end, because its override calls OnCancel; EndCancel
// goes straight to QDialog::reject().
void CTemplateDialog::OnCancel() { EndCancel(); }

}  // namespace quillon
