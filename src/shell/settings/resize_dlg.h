// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings/modal_dialog.h"

namespace quillon {

// The automatic resize rule, its limits and the resampling filter.
class CResizeDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CResizeDlg(UserMessages* messages, QWidget* parent = nullptr);

  int m_nType = 0;           // 0..4, radios 1024-1028
  unsigned m_nPercent = 50;  // edit 1029
  unsigned m_nWidth = 320;   // edit 1032
  unsigned m_nHeight = 200;  // edit 1030
  int m_nFilter = -1;        // radios 1033-1034, -1 for none checked

 protected:
  void OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void OnRuleClicked();
  void EnableLimits();
};

}  // namespace quillon
