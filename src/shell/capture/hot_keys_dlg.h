// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <array>

#include "capture/hot_keys.h"
#include "shell/settings/modal_dialog.h"

namespace quillon {

class Profile;

// The hot-keys dialog (template 136): for each of the four captures the
// Ctrl, Shift, Alt and Windows flags and the key name, read from and written
// to the profile section "HotKeys", and whether the combination works now or
// another program holds it.
class CHotKeysDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // `refused`: which rows the system refused (none when not given).
  CHotKeysDlg(Profile& profile, UserMessages* messages, QWidget* parent = nullptr,
              const RefusedHotKeys* refused = nullptr);

  // A note shown under the rows: where the combinations do not work as
  // global hot keys here, what the user can do instead.
  void SetNotice(const QString& text) { m_strNotice = text; }

  struct Row {
    int m_bCtrl = 0;
    int m_bShift = 0;
    int m_bAlt = 0;
    int m_bWin = 0;
    QString m_strKey;
  };
  std::array<Row, 4> m_rows;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
  void OnInitDialog() override;
  void OnOK() override;

 private:
  Profile& m_profile;
  QString m_strNotice;
  RefusedHotKeys m_refused{};
};

// The dialog's template.
const DialogTemplate& HotKeysDialogTemplate();

}  // namespace quillon
