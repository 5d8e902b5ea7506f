// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>

#include "shell/settings/modal_dialog.h"

namespace quillon {

// The advanced settings: start in the tray, mask during window capture, the
// wait before capturing, the background colour, JPEG quality and drag format.
class CSettingsDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CSettingsDlg(UserMessages* messages, QWidget* parent = nullptr);

  unsigned m_nJpegQuality = 0;  // edit 1035
  int m_nDragType = -1;         // combobox 1021: JPG, BMP, PNG, GIF
  int m_bStartTray = 0;         // check box 1053
  unsigned m_nWait = 0;         // edit 1067, milliseconds
  int m_bShade = 0;             // check box 1065
  int m_crBackColor = 0;        // COLORREF 0x00BBGGRR, set by the opener

  // Chooses a colour starting from the given one; nothing on Cancel. The
  // colour dialog by default; tests put their own here.
  std::function<std::optional<int>(int initial)> m_chooseColour;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;

 private:
  void OnBackColour();
};

// A COLORREF as a QColor and back.
QColor ColorRefToQColor(int colorRef);
int QColorToColorRef(const QColor& colour);

}  // namespace quillon
