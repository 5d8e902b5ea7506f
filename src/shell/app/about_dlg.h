// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings/modal_dialog.h"

namespace quillon {

class CHyperLink;

// The About box: the program's icon, name and version, and its web address as a link.
class CAboutDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(UserMessages* messages, QWidget* parent = nullptr);
  CHyperLink* link() const { return m_pLink; }

 protected:
  void DoDataExchange(CDataExchange&) override {}

 private:
  CHyperLink* m_pLink;
};

}  // namespace quillon
