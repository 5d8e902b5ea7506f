// SPDX-License-Identifier: MIT
#include "shell/capture/hot_keys_dlg.h"

#include <QLabel>

#include "capture/capture_strings.h"
#include "capture/hot_keys.h"
#include "shell/resources/control_ids.h"

namespace quillon {

namespace {

namespace t = capture_text;

using ctl::hot_keys::kRows;

// Lays out the hot-keys dialog and carries four key combinations between its controls and the
// profile. On opening, OnInitDialog reads each combination into m_rows and shows whether it was
// refused; DoDataExchange moves m_rows to or from the controls; OnOK collects the controls and
// writes the profile. One index n links kRows, HotKeyRows(), m_rows and m_refused, so all four
// must keep the same order.
constexpr int kRowTop = 20;
constexpr int kRowStep = 18;
// Row(0) is 20 and Row(3) is 74. Row(4) is 92, the first line below the rows, where the buttons
// go.
constexpr int Row(int n) { return kRowTop + n * kRowStep; }

// Labels sit 2 units below their row's top because they are 10 high beside boxes 12 high. The id
// -1 marks captions that no code here looks up.
constexpr ControlTemplate kControls[] = {
    // The pictures of the modifier keys above the columns.
    {ctl::hot_keys::kCtrlPicture, ControlKind::kStatic, t::kCtrlColumn, 64, 6, 26, 10,
     kAlignCentre},
    {ctl::hot_keys::kShiftPicture, ControlKind::kStatic, t::kShiftColumn, 92, 6, 26, 10,
     kAlignCentre},
    {ctl::hot_keys::kAltPicture, ControlKind::kStatic, t::kAltColumn, 120, 6, 26, 10, kAlignCentre},
    {ctl::hot_keys::kWinPicture, ControlKind::kStatic, t::kWinColumn, 148, 6, 36, 10, kAlignCentre},
    {-1, ControlKind::kStatic, t::kRegionRow, 7, Row(0) + 2, 54, 10},
    {kRows[0].ctrl, ControlKind::kCheckBox, "", 72, Row(0), 12, 12, kStartsGroup},
    {kRows[0].shift, ControlKind::kCheckBox, "", 100, Row(0), 12, 12},
    {kRows[0].alt, ControlKind::kCheckBox, "", 128, Row(0), 12, 12},
    {kRows[0].win, ControlKind::kCheckBox, t::kWinKey, 150, Row(0), 36, 12},
    {kRows[0].key, ControlKind::kEdit, "", 190, Row(0), 44, 13},
    {kRows[0].state, ControlKind::kStatic, "", 240, Row(0) + 2, 112, 10},
    {-1, ControlKind::kStatic, t::kWindowRow, 7, Row(1) + 2, 54, 10},
    {kRows[1].ctrl, ControlKind::kCheckBox, "", 72, Row(1), 12, 12},
    {kRows[1].shift, ControlKind::kCheckBox, "", 100, Row(1), 12, 12},
    {kRows[1].alt, ControlKind::kCheckBox, "", 128, Row(1), 12, 12},
    {kRows[1].win, ControlKind::kCheckBox, t::kWinKey, 150, Row(1), 36, 12},
    {kRows[1].key, ControlKind::kEdit, "", 190, Row(1), 44, 13},
    {kRows[1].state, ControlKind::kStatic, "", 240, Row(1) + 2, 112, 10},
    {-1, ControlKind::kStatic, t::kFullScreenRow, 7, Row(2) + 2, 54, 10},
    {kRows[2].ctrl, ControlKind::kCheckBox, "", 72, Row(2), 12, 12},
    {kRows[2].shift, ControlKind::kCheckBox, "", 100, Row(2), 12, 12},
    {kRows[2].alt, ControlKind::kCheckBox, "", 128, Row(2), 12, 12},
    {kRows[2].win, ControlKind::kCheckBox, t::kWinKey, 150, Row(2), 36, 12},
    {kRows[2].key, ControlKind::kEdit, "", 190, Row(2), 44, 13},
    {kRows[2].state, ControlKind::kStatic, "", 240, Row(2) + 2, 112, 10},
    {-1, ControlKind::kStatic, t::kRepeatRow, 7, Row(3) + 2, 54, 10},
    {kRows[3].ctrl, ControlKind::kCheckBox, "", 72, Row(3), 12, 12},
    {kRows[3].shift, ControlKind::kCheckBox, "", 100, Row(3), 12, 12},
    {kRows[3].alt, ControlKind::kCheckBox, "", 128, Row(3), 12, 12},
    {kRows[3].win, ControlKind::kCheckBox, t::kWinKey, 150, Row(3), 36, 12},
    {kRows[3].key, ControlKind::kEdit, "", 190, Row(3), 44, 13},
    {kRows[3].state, ControlKind::kStatic, "", 240, Row(3) + 2, 112, 10},
    {ctl::kOk, ControlKind::kDefaultButton, t::kOk, 246, Row(4) + 4, 50, 14, kStartsGroup},
    {ctl::kCancel, ControlKind::kPushButton, t::kCancel, 302, Row(4) + 4, 50, 14},
};

// The height is 92 + 24 = 116; the buttons end at 96 + 14 = 110, which leaves 6 units below them.
constexpr DialogTemplate kTemplate{136, t::kHotKeysTitle, 360, Row(4) + 24, kControls};

}  // namespace

const DialogTemplate& HotKeysDialogTemplate() { return kTemplate; }

// The profile is kept by reference and must outlive the dialog. The refused rows are copied, so
// that pointer matters only during this call; when it is null, m_refused keeps its zeroed start,
// with no row refused.
CHotKeysDlg::CHotKeysDlg(Profile& profile, UserMessages* messages, QWidget* parent,
                         const RefusedHotKeys* refused)
    : CTemplateDialog(kTemplate, messages, parent), m_profile(profile) {
  if (refused) m_refused = *refused;
}

void CHotKeysDlg::DoDataExchange(CDataExchange& dx) {
  for (size_t n = 0; n < m_rows.size(); ++n) {
    const ctl::hot_keys::RowIds& ids = kRows[n];
    // Inside the class, Row means the struct, which hides the layout function of the same name.
    Row& row = m_rows[n];
    DDX_Check(dx, ids.ctrl, row.m_bCtrl);
    DDX_Check(dx, ids.shift, row.m_bShift);
    DDX_Check(dx, ids.alt, row.m_bAlt);
    DDX_Check(dx, ids.win, row.m_bWin);
    DDX_Text(dx, ids.key, row.m_strKey);
  }
}

void CHotKeysDlg::OnInitDialog() {
  // The same defaults as the registration, so the dialog shows what is active.
  for (size_t n = 0; n < m_rows.size(); ++n) {
    const HotKeyCombination keys = ReadHotKey(m_profile, HotKeyRows()[n]);
    m_rows[n] = Row{keys.ctrl, keys.shift, keys.alt, keys.win, QString::fromStdString(keys.key)};
    if (auto* state = Item<QLabel>(kRows[n].state))
      state->setText(QString::fromUtf8(m_refused[n] ? t::kHotKeyHeld : t::kHotKeyActive));
  }
  CTemplateDialog::OnInitDialog();
  // The notice is read only here, so SetNotice has to come before the dialog is initialised.
  // Without one the dialog keeps its size.
  if (m_strNotice.isEmpty()) return;
  // Below the buttons, as wide as the dialog; the dialog grows to hold it.
  auto* notice = new QLabel(m_strNotice, this);
  notice->setObjectName(QStringLiteral("notice"));
  // Wrapping has to be on before heightForWidth is asked, or the height would be that of the
  // unwrapped text.
  notice->setWordWrap(true);
  notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const int margin = 8;
  const int width = this->width() - 2 * margin;
  const int height = notice->heightForWidth(width);
  // The old height is the notice's top, so this must precede the resize. With a dialog 200 high
  // and a notice 30 high, the notice starts at 200 and the dialog becomes 238.
  notice->setGeometry(margin, this->height(), width, height);
  setFixedSize(this->width(), this->height() + height + margin);
}

void CHotKeysDlg::OnOK() {
  // When the controls cannot be read, the dialog stays open and nothing is written.
  if (!UpdateData(true)) return;
  for (size_t n = 0; n < m_rows.size(); ++n) {
    const Row& row = m_rows[n];
    WriteHotKey(m_profile, HotKeyRows()[n],
                HotKeyCombination{row.m_bAlt, row.m_bCtrl, row.m_bShift, row.m_bWin,
                                  row.m_strKey.toStdString()});
  }
  accept();
}

}  // namespace quillon
