// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace quillon {

class UserMessages;

inline constexpr const char* kNotPositiveIntegerText = "请输入一个正整数。";
inline constexpr const char* kNotNumberText = "请输入一个数字。";

// One direction of data exchange between members and the controls of a
// dialog or form. Saving stops at the first control whose text is not valid:
// the user is told, the control gets the focus, and the exchange has failed.
class CDataExchange {
 public:
  CDataExchange(QWidget* host, bool saveAndValidate, UserMessages* messages)
      : m_pHost(host), m_bSaveAndValidate(saveAndValidate), m_pMessages(messages) {}

  QWidget* host() const { return m_pHost; }
  bool saving() const { return m_bSaveAndValidate; }
  bool failed() const { return m_bFailed; }
  void Fail(QWidget* control, const char* message);

 private:
  QWidget* m_pHost;
  bool m_bSaveAndValidate;
  UserMessages* m_pMessages;
  bool m_bFailed = false;
};

void DDX_Check(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, QString& value);
void DDX_Text(CDataExchange& dx, int id, unsigned& value);
// A double shown with up to 15 significant digits in its shortest form.
void DDX_Text(CDataExchange& dx, int id, double& value);
void DDX_CBIndex(CDataExchange& dx, int id, int& index);
// The index of the checked radio in the group starting at firstId, -1 for none.
void DDX_Radio(CDataExchange& dx, int firstId, int& value);

// A double as the exchange shows it ("%.15g").
QString FormatDouble(double value);

// Something with controls and members exchanged by DoDataExchange.
class CDataExchangeHost {
 public:
  virtual ~CDataExchangeHost() = default;
  // Controls to members (save) or members to controls; false when a control's
  // text was not valid.
  bool UpdateData(bool saveAndValidate = true);

 protected:
  virtual QWidget* ExchangeHost() = 0;
  virtual UserMessages* ExchangeMessages() = 0;
  virtual void DoDataExchange(CDataExchange& dx) = 0;
};

}  // namespace quillon
