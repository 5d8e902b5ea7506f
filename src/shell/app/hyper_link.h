// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <functional>

namespace quillon {

class UserMessages;

// The message shown when a link cannot be opened.
QString LinkFailureText(int code);

// A static text turned into a link: underlined, blue (purple once visited,
// teal while active), a hand cursor, the target as its tooltip, opened with
// the desktop's URL handler on a click or the space bar.
class CHyperLink : public QLabel {
  Q_OBJECT

 public:
  CHyperLink(QWidget* parent = nullptr);

  // Turns an existing label into the link (its text is the target unless one
  // was set) and fits the control to its text.
  void Attach(QLabel* label);
  void SetURL(const QString& target) { m_strURL = target; }
  const QString& URL() const { return m_strURL; }
  bool visited() const { return m_bVisited; }

  // Opens the target; a code above 32 for success, as the shell reports. The
  // desktop's handler by default; tests put their own here.
  std::function<int(const QString& target)> m_open;
  UserMessages* m_pMessages = nullptr;

  void FollowLink();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateColour();

  bool m_bActive = false;
  bool m_bVisited = false;
  QString m_strURL;
};

}  // namespace quillon
