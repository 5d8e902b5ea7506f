// SPDX-License-Identifier: MIT
#include "shell/settings/data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

#include "platform/user_messages.h"
#include "shell/settings/dialog_builder.h"

namespace quillon {

// Moves values one at a time between a dialog's members and its Qt controls, in the direction held
// by a CDataExchange. UpdateData makes that object and hands it to DoDataExchange, which calls the
// DDX functions in turn; each looks its control up by id and leaves the member alone when there is
// none. Once Fail sets the flag, the DDX calls that follow return at once.
void CDataExchange::Fail(QWidget* control, const char* message) {
  m_bFailed = true;
  if (m_pMessages) m_pMessages->ShowMessage(message);
  if (control) {
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  }
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
  if (dx.failed()) return;
  auto* box = DialogItem<QCheckBox>(dx.host(), id);
  if (!box) return;
  if (dx.saving())
    value = box->isChecked() ? 1 : 0;
  else
    box->setChecked(value != 0);
}

void DDX_Text(CDataExchange& dx, int id, QString& value) {
  if (dx.failed()) return;
  auto* edit = DialogItem<QLineEdit>(dx.host(), id);
  if (!edit) return;
  if (dx.saving())
    value = edit->text();
  else
    edit->setText(value);
}

void DDX_Text(CDataExchange& dx, int id, unsigned& value) {
  if (dx.failed()) return;
  auto* edit = DialogItem<QLineEdit>(dx.host(), id);
  if (!edit) return;
  if (!dx.saving()) {
    edit->setText(QString::number(value));
    return;
  }
  bool ok = false;
  const QString text = edit->text().trimmed();
  const qulonglong number = text.toULongLong(&ok, 10);
  // Empty text fails here as well; 4294967295 still fits, 4294967296 does not. The member keeps
  // its old value on failure.
  if (!ok || number > 0xFFFFFFFFull) {
    dx.Fail(edit, kNotPositiveIntegerText);
    return;
  }
  value = static_cast<unsigned>(number);
}

QString FormatDouble(double value) {
  char text[64];
  // %g drops trailing zeros, so 0.1 + 0.2 shows as 0.3 and 1.0 as 1.
  std::snprintf(text, sizeof text, "%.15g", value);
  return QString::fromLatin1(text);
}

void DDX_Text(CDataExchange& dx, int id, double& value) {
  if (dx.failed()) return;
  auto* edit = DialogItem<QLineEdit>(dx.host(), id);
  if (!edit) return;
  if (!dx.saving()) {
    edit->setText(FormatDouble(value));
    return;
  }
  bool ok = false;
  const double number = edit->text().trimmed().toDouble(&ok);
  if (!ok) {
    dx.Fail(edit, kNotNumberText);
    return;
  }
  value = number;
}

// An index outside the list shows as no selection, and no selection saves as -1.
void DDX_CBIndex(CDataExchange& dx, int id, int& index) {
  if (dx.failed()) return;
  auto* combo = DialogItem<QComboBox>(dx.host(), id);
  if (!combo) return;
  if (dx.saving())
    index = combo->currentIndex();
  else
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The value is a position in the order the buttons joined the group, not a control id.
void DDX_Radio(CDataExchange& dx, int firstId, int& value) {
  if (dx.failed()) return;
  auto* group = dx.host()->findChild<QButtonGroup*>(QStringLiteral("group%1").arg(firstId));
  if (!group) return;
  const QList<QAbstractButton*> buttons = group->buttons();
  if (dx.saving()) {
    value = -1;
    for (int i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) value = i;
    return;
  }
  // Unchecking the others needs exclusivity off for a moment (no radio may be checked).
  group->setExclusive(false);
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
  group->setExclusive(true);
}

// A failed save is partial: members exchanged before the bad control already hold their new
// values.
bool CDataExchangeHost::UpdateData(bool saveAndValidate) {
  CDataExchange dx(ExchangeHost(), saveAndValidate, ExchangeMessages());
  DoDataExchange(dx);
  return !dx.failed();
}

}  // namespace quillon
