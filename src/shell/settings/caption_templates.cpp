// SPDX-License-Identifier: MIT
#include "shell/settings/caption_templates.h"

#include <QLabel>

#include "shell/resources/control_ids.h"

namespace quillon {

namespace {

using K = ControlKind;

// Holds the layouts of three dialogs as constant tables and fixes up their wrapped texts once the
// controls exist. Each row gives a control's id, kind, caption, rectangle in dialog units and, for
// the first radio of a group, a flag; a DialogTemplate joins a table with the dialog's number,
// title and size. Row order matters, because WrapStaticTexts pairs the static rows with the
// created labels by position.
constexpr ControlTemplate kAccentDialog[] = {
    {ctl::kOk, K::kDefaultButton, "使用", 97, 7, 50, 16},
    {ctl::kCancel, K::kPushButton, "取消", 97, 28, 50, 16},
    {ctl::accent::kList, K::kListBox, nullptr, 7, 7, 74, 147},
    {-1, K::kStatic, "选择图案然后单击『使用』，接下来在捕捉的图像上单击想放置的位置。", 93, 54,
     65, 42},
};

// The alignment radios have no captions; each picture starts 10 units right of its radio (233 and
// 243, 267 and 277, 301 and 311), so a pair has to be moved together. The radios stand in the
// order of the alignment values.
constexpr ControlTemplate kCaptionDialog[] = {
    {ctl::caption::kFonts, K::kComboList, nullptr, 7, 2, 93, 174},
    {ctl::caption::kCharMap, K::kPushButton, "字  符\n映射表", 103, 2, 32, 21},
    {ctl::caption::kSize, K::kEdit, nullptr, 138, 7, 25, 14},
    {ctl::caption::kBold, K::kCheckBox, "粗体", 187, 7, 30, 10},
    {ctl::caption::kItalic, K::kCheckBox, "斜体", 187, 17, 31, 10},
    {-1, K::kGroupBox, "对齐", 221, 2, 112, 25},
    {ctl::caption::kAlignLeft, K::kRadio, nullptr, 233, 13, 9, 8, kStartsGroup},
    {ctl::caption::kAlignCentre, K::kRadio, nullptr, 267, 13, 10, 8},
    {ctl::caption::kAlignRight, K::kRadio, nullptr, 301, 13, 10, 8},
    // The left, centre and right alignment pictures beside the radios.
    {ctl::caption::kLeftPicture, K::kStatic, nullptr, 243, 11, 20, 12},
    {ctl::caption::kCentrePicture, K::kStatic, nullptr, 277, 11, 20, 12},
    {ctl::caption::kRightPicture, K::kStatic, nullptr, 311, 11, 20, 12},
    {ctl::caption::kText, K::kMultiLineEdit, nullptr, 7, 33, 326, 124},
    {ctl::kOk, K::kDefaultButton, "确定", 113, 165, 50, 16},
    {ctl::kCancel, K::kPushButton, "取消", 178, 165, 50, 16},
};

// The grid and the preview are empty statics with ids: they only reserve the space that
// CCharMapDlg paints itself.
constexpr ControlTemplate kCharMapDialog[] = {
    {ctl::kOk, K::kDefaultButton, "确定", 366, 176, 50, 16},
    {ctl::kCancel, K::kPushButton, "取消", 366, 196, 50, 16},
    {ctl::char_map::kGrid, K::kStatic, nullptr, 7, 7, 409, 164},
    {ctl::char_map::kPreview, K::kStatic, nullptr, 7, 174, 127, 37},
    {-1, K::kGroupBox, "缩放", 139, 171, 38, 40},
    {ctl::char_map::kZoom1, K::kRadio, "1x", 144, 180, 23, 10, kStartsGroup},
    {ctl::char_map::kZoom2, K::kRadio, "2x", 144, 190, 23, 10},
    {ctl::char_map::kZoom4, K::kRadio, "4x", 144, 200, 23, 10},
};

constexpr DialogTemplate kAccentDialogTemplate{142, "图案", 165, 161, kAccentDialog};
constexpr DialogTemplate kCaptionDialogTemplate{155, "文字", 340, 186, kCaptionDialog};
constexpr DialogTemplate kCharMapDialogTemplate{172, "字符映射表", 423, 218, kCharMapDialog};

}  // namespace

// The reference stays valid for the whole run, so a dialog may keep it.
const DialogTemplate& AccentDialogTemplate() { return kAccentDialogTemplate; }
const DialogTemplate& CaptionDialogTemplate() { return kCaptionDialogTemplate; }
const DialogTemplate& CharMapDialogTemplate() { return kCharMapDialogTemplate; }

// Call this after the dialog's controls have been built, with the same units they were built with;
// otherwise the labels get rectangles that do not fit the rest.
void WrapStaticTexts(QWidget* host, const DialogTemplate& dialog, const DialogUnits& units) {
  // The builder makes the statics in template order; walk them in step.
  const QList<QLabel*> labels = host->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  qsizetype next = 0;
  for (const ControlTemplate& c : dialog.controls) {
    if (c.kind != ControlKind::kStatic) continue;
    if (next >= labels.size()) return;
    // A label is used up for every static row, including those skipped below. Skipping a row
    // before this step would shift the later texts onto the wrong labels.
    QLabel* label = labels[next++];
    // Statics with an id are pictures or painted areas and keep the builder's geometry.
    if (c.id >= 0 || !c.caption) continue;
    label->setWordWrap(true);
    label->setGeometry(units.ToPixels(c.x, c.y, c.w, c.h));
  }
}

}  // namespace quillon
