// SPDX-License-Identifier: MIT
#include "shell/settings/resize_dlg.h"

#include <QLineEdit>
#include <QRadioButton>

#include "shell/settings/dialog_resources.h"

namespace quillon {

CResizeDlg::CResizeDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(ResizeDialogTemplate(), messages, parent) {
  for (int id = 1024; id <= 1028; ++id)
    connect(Item<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnRuleClicked(); });
}

void CResizeDlg::DoDataExchange(CDataExchange& dx) {
  DDX_Radio(dx, 1024, m_nType);
  DDX_Text(dx, 1029, m_nPercent);
  DDX_Text(dx, 1032, m_nWidth);
  DDX_Text(dx, 1030, m_nHeight);
  DDX_Radio(dx, 1033, m_nFilter);
}

void CResizeDlg::OnInitDialog() {
  CTemplateDialog::OnInitDialog();
  EnableLimits();
}

void CResizeDlg::OnRuleClicked() {
  // A bad number still lets the rule's enabling apply; writing the members
  // back then shows the last valid value again.
  UpdateData(true);
  EnableLimits();
  UpdateData(false);
}

void CResizeDlg::EnableLimits() {
  Item<QLineEdit>(1029)->setEnabled(m_nType == 0);
  Item<QLineEdit>(1032)->setEnabled(m_nType == 1 || m_nType == 3 || m_nType == 4);
  Item<QLineEdit>(1030)->setEnabled(m_nType == 2 || m_nType == 3 || m_nType == 4);
}

}  // namespace quillon
