// SPDX-License-Identifier: MIT
#include "shell/settings/dialog_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

namespace quillon {

namespace {

// Turns a dialog template into live Qt widgets. BuildDialog walks the controls in template order,
// has MakeControl create each as a child of the host, then names it by id and places it in pixels.
// Those names are how DialogItem and the DDX functions find the controls later. The current radio
// group is the one state carried from control to control.
QString Text(const char* caption) { return caption ? QString::fromUtf8(caption) : QString(); }

QWidget* MakeControl(QWidget* host, const ControlTemplate& c, QButtonGroup*& radioGroup) {
  switch (c.kind) {
    case ControlKind::kGroupBox:
      return new QGroupBox(Text(c.caption), host);
    case ControlKind::kCheckBox:
      return new QCheckBox(Text(c.caption), host);
    case ControlKind::kRadio: {
      auto* radio = new QRadioButton(Text(c.caption), host);
      // A radio joins the group of the radio before it, even with other controls between them,
      // until one carries kStartsGroup. The first radio opens a group in any case.
      if ((c.style & kStartsGroup) || !radioGroup) {
        radioGroup = new QButtonGroup(host);
        // DDX_Radio looks the group up by this name, so it must be given the first radio's id.
        radioGroup->setObjectName(QStringLiteral("group%1").arg(c.id));
      }
      radioGroup->addButton(radio, c.id);
      return radio;
    }
    case ControlKind::kPushButton:
    case ControlKind::kDefaultButton: {
      auto* button = new QPushButton(Text(c.caption), host);
      // Inside a QDialog push buttons are auto-default, and Enter would press whichever has the
      // focus; this leaves Enter to the default button.
      button->setAutoDefault(false);
      if (c.kind == ControlKind::kDefaultButton) button->setDefault(true);
      return button;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(host);
      edit->setReadOnly(c.style & kReadOnly);
      return edit;
    }
    case ControlKind::kStatic: {
      auto* label = new QLabel(Text(c.caption), host);
      Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
      if (c.style & kAlignRight) align = Qt::AlignTop | Qt::AlignRight;
      // Tested last, so centring wins when both alignment bits are set.
      if (c.style & kAlignCentre) align = Qt::AlignTop | Qt::AlignHCenter;
      label->setAlignment(align);
      return label;
    }
    case ControlKind::kComboList: {
      auto* combo = new QComboBox(host);
      combo->setEditable(false);
      return combo;
    }
    case ControlKind::kTrackBar: {
      auto* slider = new QSlider(Qt::Horizontal, host);
      slider->setTickPosition((c.style & kTicksAbove) ? QSlider::TicksAbove : QSlider::NoTicks);
      return slider;
    }
    case ControlKind::kEtchedLine: {
      auto* line = new QFrame(host);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::kListBox: {
      auto* list = new QListWidget(host);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      return list;
    }
    case ControlKind::kMultiLineEdit: {
      auto* edit = new QPlainTextEdit(host);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      edit->setTabChangesFocus(true);  // Tab walks the dialog, as in every edit
      return edit;
    }
  }
  // Each kind returns above. A new kind needs its own case, because BuildDialog uses the result
  // unchecked.
  return nullptr;
}

}  // namespace

QSize DialogPixelSize(const DialogTemplate& dialog, const DialogUnits& units) {
  return QSize(units.X(dialog.width), units.Y(dialog.height));
}

void BuildDialog(QWidget* host, const DialogTemplate& dialog, const DialogUnits& units) {
  // Set before the controls are made, so they inherit the font and the size hints below measure
  // with it.
  host->setFont(DialogFont());
  if (dialog.title) host->setWindowTitle(Text(dialog.title));
  QButtonGroup* radioGroup = nullptr;
  // Template order is also stacking and default tab order, so a group box has to come before the
  // controls drawn inside it.
  for (const ControlTemplate& c : dialog.controls) {
    QWidget* widget = MakeControl(host, c, radioGroup);
    // Controls with id -1 stay unnamed, and DialogItem cannot find them.
    if (c.id >= 0) widget->setObjectName(QString::number(c.id));
    QRect place = units.ToPixels(c.x, c.y, c.w, c.h);
    // A drop-down list's template height is that of its open list.
    if (c.kind == ControlKind::kComboList) place.setHeight(std::max(units.Y(14), widget->sizeHint().height()));
    if (c.kind == ControlKind::kEtchedLine) place.setHeight(2);
    // A label's template height fits one line of the dialog font; let it
    // grow to the text so nothing is clipped.
    if (c.kind == ControlKind::kStatic)
      place.setHeight(std::max(place.height(), widget->sizeHint().height()));
    widget->setGeometry(place);
  }
  host->resize(DialogPixelSize(dialog, units));
}

}  // namespace quillon
