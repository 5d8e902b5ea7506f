// SPDX-License-Identifier: MIT
#include "settings/preset_name_dlg.h"

#include "settings/dialog_templates.h"

namespace quillon {

// Builds the dialog from PresetNameTemplate and ties control 1057 to m_strName through the
// dialog's data exchange.
CPresetNameDlg::CPresetNameDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(PresetNameTemplate(), messages, parent) {}

void CPresetNameDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, 1057, m_strName); }

}  // namespace quillon
