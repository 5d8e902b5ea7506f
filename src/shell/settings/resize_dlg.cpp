// SPDX-License-Identifier: MIT
#include "shell/settings/resize_dlg.h"

#include <QLineEdit>
#include <QRadioButton>

#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"

namespace quillon {

namespace ids = ctl::resize;

CResizeDlg::CResizeDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(ResizeDialogTemplate(), messages, parent) {
  // The ids from kFirstType to kLastType must be consecutive and each name a radio button, since
  // the pointer found is used unchecked.
  for (int id = ids::kFirstType; id <= ids::kLastType; ++id)
    connect(Item<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnRuleClicked(); });
}

void CResizeDlg::DoDataExchange(CDataExchange& dx) {
  // The rule is exchanged before the numbers, so a bad number does not keep m_nType from being
  // updated; OnRuleClicked relies on this.
  DDX_Radio(dx, ids::kFirstType, m_nType);
  DDX_Text(dx, ids::kPercent, m_nPercent);
  DDX_Text(dx, ids::kWidth, m_nWidth);
  DDX_Text(dx, ids::kHeight, m_nHeight);
  DDX_Radio(dx, ids::kBilinear, m_nFilter);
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

// Type 0 opens the percentage alone, 1 the width, 2 the height, and 3 and 4 both width and height.
void CResizeDlg::EnableLimits() {
  Item<QLineEdit>(ids::kPercent)->setEnabled(m_nType == 0);
  Item<QLineEdit>(ids::kWidth)->setEnabled(m_nType == 1 || m_nType == 3 || m_nType == 4);
  Item<QLineEdit>(ids::kHeight)->setEnabled(m_nType == 2 || m_nType == 3 || m_nType == 4);
}

}  // namespace quillon
