// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings/modal_dialog.h"

namespace quillon {

// Asks for the name of a new preset; any text is taken, empty included.
class CPresetNameDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CPresetNameDlg(UserMessages* messages, QWidget* parent = nullptr);
  QString m_strName;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace quillon
