// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "shell/settings/modal_dialog.h"

namespace quillon {

// Asks for the name of a new preset; any text the library's code page (GBK)
// can hold is taken, empty included.
class CPresetNameDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CPresetNameDlg(UserMessages* messages, QWidget* parent = nullptr);
  QString m_strName;
  std::string m_strStoredName;  // m_strName as the library stores it

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace quillon
