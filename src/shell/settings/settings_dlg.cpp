// SPDX-License-Identifier: MIT
#include "shell/settings/settings_dlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>

#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"

namespace quillon {

namespace ids = ctl::settings;

// Red sits in the lowest byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10. The top byte
// is ignored.
QColor ColorRefToQColor(int colorRef) {
  const unsigned c = static_cast<unsigned>(colorRef);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int QColorToColorRef(const QColor& colour) {
  return static_cast<int>(static_cast<unsigned>(colour.red()) |
                          (static_cast<unsigned>(colour.green()) << 8) |
                          (static_cast<unsigned>(colour.blue()) << 16));
}

CSettingsDlg::CSettingsDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(SettingsDialogTemplate(), messages, parent) {
  // The order matters, because m_nDragType is exchanged as the item's index: 0 is JPG and 3 is
  // GIF.
  Item<QComboBox>(ids::kDragType)
      ->addItems({QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
                  QStringLiteral("GIF")});
  connect(Item<QPushButton>(ids::kBackColor), &QPushButton::clicked, this,
          [this] { OnBackColour(); });
  m_chooseColour = [this](int initial) -> std::optional<int> {
    QColorDialog dialog(ColorRefToQColor(initial), this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return QColorToColorRef(dialog.selectedColor());
  };
}

void CSettingsDlg::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, ids::kJpegQuality, m_nJpegQuality);
  DDX_CBIndex(dx, ids::kDragType, m_nDragType);
  DDX_Check(dx, ids::kStartTray, m_bStartTray);
  DDX_Text(dx, ids::kWait, m_nWait);
  DDX_Check(dx, ids::kShade, m_bShade);
}

// The colour takes no part in DoDataExchange: a choice goes straight into the member, where the
// opener reads it after OK, and a cancelled chooser leaves it unchanged.
void CSettingsDlg::OnBackColour() {
  if (std::optional<int> colour = m_chooseColour(m_crBackColor)) m_crBackColor = *colour;
}

void CSettingsDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The cap comes after the exchange, so 250 typed in the edit is returned as 100. The member is
  // unsigned and needs no lower bound.
  if (m_nJpegQuality > 100) m_nJpegQuality = 100;
  accept();
}

}  // namespace quillon
