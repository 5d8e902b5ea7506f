// SPDX-License-Identifier: MIT
#include "shell/settings/preset_name_dlg.h"

#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"

namespace quillon {

CPresetNameDlg::CPresetNameDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(PresetNameTemplate(), messages, parent) {}

void CPresetNameDlg::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, ctl::preset_name::kName, m_strName);
}

}  // namespace quillon
