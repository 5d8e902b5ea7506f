// SPDX-License-Identifier: MIT
#include "shell/app/about_dlg.h"

#include <QLabel>

#include "shell/app/hyper_link.h"
#include "shell/resources/control_ids.h"
#include "shell/resources/toolbar_icons.h"
#include "shell/settings/dialog_resources.h"

namespace quillon {

CAboutDlg::CAboutDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(AboutBoxTemplate(), messages, parent), m_pLink(new CHyperLink) {
  // The first static of the template holds the program's icon.
  if (auto* icon = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
  m_pLink->m_pMessages = messages;
  m_pLink->Attach(Item<QLabel>(ctl::about::kLink));
}

}  // namespace quillon
