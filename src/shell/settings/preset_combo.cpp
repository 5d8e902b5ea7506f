// SPDX-License-Identifier: MIT
#include "shell/settings/preset_combo.h"

#include "shell/settings/preset_name_dlg.h"

namespace quillon {

std::optional<NewPresetName> AskNewPresetName(UserMessages* messages, QWidget* parent) {
  CPresetNameDlg dialog(messages, parent);
  // Must be set before DoModal, whose OnInitDialog shows the members in the controls; set later,
  // the offered name would not appear.
  dialog.m_strName = QString::fromUtf8(kNewPresetName);
  if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
  return NewPresetName{dialog.m_strName, dialog.m_strStoredName};
}

}  // namespace quillon
