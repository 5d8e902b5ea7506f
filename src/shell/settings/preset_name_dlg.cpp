// SPDX-License-Identifier: MIT
#include "shell/settings/preset_name_dlg.h"

#include "library/ansi_names.h"
#include "library/library_texts.h"
#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"

namespace quillon {

CPresetNameDlg::CPresetNameDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(PresetNameTemplate(), messages, parent) {}

// Converts the name only when saving, and only once the text itself was read without failure. A
// name that cannot be converted fails the exchange, which keeps OnOK from closing the dialog, and
// m_strStoredName keeps its former value.
void CPresetNameDlg::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, ctl::preset_name::kName, m_strName);
  if (!dx.saving() || dx.failed()) return;
  // Stored as other bytes, the name would never be found again.
  std::optional<std::string> stored = Utf8ToAnsiName(m_strName.toStdString());
  if (!stored)
    return dx.Fail(Item<QWidget>(ctl::preset_name::kName), library_texts::kNameNotInCodePage);
  m_strStoredName = std::move(*stored);
}

}  // namespace quillon
