// SPDX-License-Identifier: MIT
#include "shell/app/hyper_link.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include "platform/user_messages.h"

namespace quillon {

namespace {

// Makes a label act as a link. Attach puts the link in the place of an existing label; a target
// that differs from the label's text is set with SetURL before it, since the tooltip is taken
// there. A click or the space bar leads to FollowLink, which hands the target to m_open and reads
// the code: above 32 marks the link visited, anything else beeps and reports LinkFailureText.
// Mouse and focus events set m_bActive, and UpdateColour turns the two flags into a colour.
constexpr QRgb kNormalColour = 0x0000FF;   // blue
constexpr QRgb kVisitedColour = 0x800080;  // purple
constexpr QRgb kActiveColour = 0x008080;   // teal
constexpr int kNoAssociation = 31;

}  // namespace

QString LinkFailureText(int code) {
  const char* text = nullptr;
  switch (code) {
    case 0: text = "操作系统内存资源溢出。"; break;
    case 2: text = "指定的文件未找到。"; break;
    case 3: text = "指定的路径未找到。"; break;
    case 5: text = "操作系统拒绝访问指定的文件。"; break;
    case 8: text = "没有足够的内存完成操作。"; break;
    case 11: text = "此 .EXE 文件无效\n(非 Win32 .EXE 或 .EXE 图像错误)。"; break;
    case 26: text = "出现共享违例。"; break;
    case 27: text = "文件名关联不完整或无效。"; break;
    case 28: text = "The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: text = "The DDE transaction failed."; break;
    case 30:
      text = "The DDE transaction could not\nbe completed because other DDE transactions\n"
             "were being processed.";
      break;
    case 31: text = "没有程序与指定的扩展名关联。"; break;
    case 32: text = "指定的动态链接库未找到。"; break;
    default: break;
  }
  // A code without a text of its own is shown as a number: 7 gives the unknown error text with
  // (7).
  const QString reason =
      text ? QString::fromUtf8(text) : QStringLiteral("出现了未知错误 (%1)。").arg(code);
  return QStringLiteral("打不开链接:\n\n") + reason;
}

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
  // 33 is the lowest code FollowLink takes for success.
  m_open = [](const QString& target) {
    // The desktop's URL handler; without one there is nothing associated.
    return QDesktopServices::openUrl(QUrl::fromUserInput(target)) ? 33 : kNoAssociation;
  };
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void CHyperLink::Attach(QLabel* label) {
  // setParent hides the widget, which is why Attach ends with show().
  setParent(label->parentWidget());
  setObjectName(label->objectName());
  // The name moves over, so a lookup by name finds the link and not the old label, which lives on
  // until the event loop deletes it.
  label->setObjectName(QString());
  setText(label->text());
  setAlignment(label->alignment());
  if (m_strURL.isEmpty()) m_strURL = text();
  if (text().isEmpty()) setText(m_strURL);
  QFont underlined = label->font();
  underlined.setUnderline(true);
  setFont(underlined);
  // Fit the control to its text, keeping its left edge and top.
  const QRect place = label->geometry();
  const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
  setGeometry(QRect(place.topLeft(), text));
  setToolTip(m_strURL);
  label->hide();
  label->deleteLater();
  UpdateColour();
  show();
}

void CHyperLink::UpdateColour() {
  const QRgb colour = m_bActive ? kActiveColour : m_bVisited ? kVisitedColour : kNormalColour;
  QPalette p = palette();
  // QColor ignores the alpha byte of a QRgb, so the constants with alpha 0 still draw opaque.
  p.setColor(QPalette::WindowText, QColor(colour));
  setPalette(p);
}

void CHyperLink::FollowLink() {
  const int result = m_open(m_strURL);
  if (result <= 32) {
    QApplication::beep();
    if (m_pMessages) m_pMessages->ShowMessage(LinkFailureText(result).toStdString());
    return;
  }
  m_bVisited = true;
  UpdateColour();
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  m_bActive = true;
  UpdateColour();
  event->accept();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the label cancels the click, though the link stays active while it has the
  // focus.
  if (m_bActive && rect().contains(event->position().toPoint())) FollowLink();
  event->accept();
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    FollowLink();
    return;
  }
  QLabel::keyPressEvent(event);
}

void CHyperLink::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  m_bActive = true;
  UpdateColour();
}

void CHyperLink::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  m_bActive = false;
  UpdateColour();
}

}  // namespace quillon
