// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <span>

#include "shell/qt/dialog_units.h"

namespace quillon {

enum class ControlKind {
  kGroupBox,
  kCheckBox,
  kRadio,       // kStartsGroup begins a new exclusive group
  kPushButton,
  kDefaultButton,
  kEdit,
  kStatic,
  kComboList,   // drop-down list; the height is that of the open list
  kTrackBar,
  kEtchedLine,
  kListBox,        // a list the dialog may draw itself
  kMultiLineEdit,  // Enter makes new lines, vertical scroll bar
};

enum ControlStyle : unsigned {
  kNoStyle = 0,
  kStartsGroup = 1u << 0,
  kReadOnly = 1u << 1,
  kTicksAbove = 1u << 2,
  kNoTicks = 1u << 3,
  kAlignRight = 1u << 4,
  kAlignCentre = 1u << 5,
};

// One control of a dialog template: id (-1 for none), kind, caption and place in
// dialog units.
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* caption;
  int x, y, w, h;
  unsigned style = kNoStyle;
};

struct DialogTemplate {
  int id;
  const char* title;  // null for a form without caption
  int width, height;  // dialog units
  std::span<const ControlTemplate> controls;
};

// Makes the template's controls as children of host, at their places, each
// with its control id as objectName, and sizes host to the template. Radio
// groups get a QButtonGroup named after their first radio's id.
void BuildDialog(QWidget* host, const DialogTemplate& dialog, const DialogUnits& units = DialogUnits());

// The template's size in pixels.
QSize DialogPixelSize(const DialogTemplate& dialog, const DialogUnits& units = DialogUnits());

// The child control with a given id (null when there is none or of another type).
template <typename T>
T* DialogItem(const QWidget* host, int id) {
  return host->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

}  // namespace quillon
