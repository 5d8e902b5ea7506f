// SPDX-License-Identifier: MIT
// The resize, advanced settings and about dialogs, by control id.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "platform/recording_user_messages.h"
#include "shell/app/about_dlg.h"
#include "shell/app/hyper_link.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/filter_dlg.h"
#include "shell/settings/preset_name_dlg.h"
#include "shell/settings/resize_dlg.h"
#include "shell/settings/settings_dlg.h"
#include "shell/settings/settings_pane.h"
#include "shell_fixture.h"

namespace quillon::test {
namespace {

// Drives the resize, settings and filter dialogs and the about box's link the way a user would,
// then checks what they return, store or report. WhenModal gets its lambda before DoModal is
// called, because DoModal returns only once the dialog has closed. The lambda finds controls by
// numeric id, acts on them and closes the dialog with button 1 (OK) or 2 (Cancel). After that the
// test reads the dialog's members, the document or the file on disk, while RecordingUserMessages
// holds the messages that would have been shown.
TEST(ResizeDialog, TheRuleEnablesItsLimitsAndKeepsTypedValues) {
  RecordingUserMessages messages;
  CResizeDlg dialog(&messages);
  // Type 3 enables 1032 and 1030 and greys 1029. The click on 1024 switches to type 0, which
  // enables 1029 and greys 1032. The width of 640 has to survive in the greyed edit and still come
  // back from OK.
  dialog.m_nType = 3;
  dialog.m_nWidth = 640;
  WhenModal<CResizeDlg>([](CResizeDlg* d) {
    EXPECT_FALSE(d->Item<QLineEdit>(1029)->isEnabled());
    EXPECT_TRUE(d->Item<QLineEdit>(1032)->isEnabled());
    EXPECT_TRUE(d->Item<QLineEdit>(1030)->isEnabled());
    EXPECT_FALSE(d->Item<QRadioButton>(1033)->isChecked());  // filter -1: none checked
    EXPECT_FALSE(d->Item<QRadioButton>(1034)->isChecked());
    d->Item<QRadioButton>(1024)->click();
    EXPECT_TRUE(d->Item<QLineEdit>(1029)->isEnabled());
    EXPECT_FALSE(d->Item<QLineEdit>(1032)->isEnabled());
    EXPECT_EQ(d->Item<QLineEdit>(1032)->text().toStdString(), "640");
    d->Item<QLineEdit>(1029)->setText(QStringLiteral("0"));
    // The second radio button of the group gives filter index 1, replacing the -1 the dialog
    // opened with.
    d->Item<QRadioButton>(1034)->click();
    d->Item<QPushButton>(1)->click();
  });
  ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nType, 0);
  EXPECT_EQ(dialog.m_nPercent, 0u);  // no range checks
  EXPECT_EQ(dialog.m_nWidth, 640u);
  EXPECT_EQ(dialog.m_nFilter, 1);
  EXPECT_TRUE(messages.messages().empty());
}

TEST(ResizeDialog, TextThatIsNotAnUnsignedNumberKeepsTheDialogOpen) {
  RecordingUserMessages messages;
  CResizeDlg dialog(&messages);
  WhenModal<CResizeDlg>([&messages](CResizeDlg* d) {
    for (const char* bad : {"-5", "abc", ""}) {
      // Clearing before each attempt lets the size check prove that one OK click gives exactly one
      // message.
      messages.Clear();
      d->Item<QLineEdit>(1029)->setText(QString::fromUtf8(bad));
      d->Item<QPushButton>(1)->click();
      EXPECT_TRUE(d->isVisible()) << bad;
      ASSERT_EQ(messages.messages().size(), 1u) << bad;
      EXPECT_EQ(messages.messages()[0], "请输入一个正整数。");
    }
    // A rule click still applies the rule it read and shows the last good value.
    d->Item<QRadioButton>(1027)->click();
    // The edit was left empty by the last bad text. The 50 shown now is the value the dialog still
    // held, since none of the three texts was accepted.
    EXPECT_EQ(d->Item<QLineEdit>(1029)->text().toStdString(), "50");
    EXPECT_TRUE(d->Item<QLineEdit>(1032)->isEnabled());
    d->Item<QPushButton>(2)->click();
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
}

TEST(SettingsDialog, QualityAboveOneHundredIsStoredAsOneHundred) {
  RecordingUserMessages messages;
  // Only the value above the limit changes: 150 is stored as 100, while 0 and 75 come back as
  // typed.
  for (auto [typed, stored] : {std::pair{"150", 100u}, std::pair{"0", 0u}, std::pair{"75", 75u}}) {
    CSettingsDlg dialog(&messages);
    dialog.m_nDragType = 2;
    // The init-capture copies typed into a real variable, because a structured binding cannot be
    // captured directly before C++20.
    WhenModal<CSettingsDlg>([typed = typed](CSettingsDlg* d) {
      EXPECT_EQ(d->Item<QComboBox>(1021)->currentText().toStdString(), "PNG");
      d->Item<QLineEdit>(1035)->setText(QString::fromUtf8(typed));
      d->Item<QPushButton>(1)->click();
    });
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nJpegQuality, stored) << typed;
  }
}

TEST(SettingsDialog, ACancelledColourKeepsTheBackground) {
  RecordingUserMessages messages;
  CSettingsDlg dialog(&messages);
  dialog.m_crBackColor = 0x123456;
  // An empty optional stands for a colour chooser that was cancelled.
  dialog.m_chooseColour = [](int) -> std::optional<int> { return std::nullopt; };
  WhenModal<CSettingsDlg>([](CSettingsDlg* d) {
    d->Item<QPushButton>(1036)->click();
    d->Item<QPushButton>(1)->click();
  });
  ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_crBackColor, 0x123456);
  // A colour reference keeps red in its lowest byte: 0x00FF8040 splits into red 0x40, green 0x80
  // and blue 0xFF. Swapping red and blue would fail both directions.
  EXPECT_EQ(ColorRefToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(QColorToColorRef(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
}

TEST(SettingsDialog, ThePaneStoresItsValuesAndWritesStartTrayToTheProfile) {
  ShellFixture f;
  CSetingsView pane(f.doc.get());
  pane.OnInitialUpdate();
  // Set after the pane's first update, so the 500 expected in the dialog shows that it reads the
  // document when it opens.
  f.doc->Wait = 500;
  WhenModal<CSettingsDlg>([](CSettingsDlg* d) {
    EXPECT_EQ(d->Item<QLineEdit>(1067)->text().toStdString(), "500");
    d->Item<QLineEdit>(1067)->setText(QStringLiteral("250"));
    d->Item<QCheckBox>(1053)->click();
    // In this byte order 0x0000FF is pure red, not blue.
    d->m_chooseColour = [](int) -> std::optional<int> { return 0x0000FF; };
    d->Item<QPushButton>(1036)->click();
    d->Item<QPushButton>(1)->click();
  });
  const int copies = f.clipboard.sets;
  ASSERT_TRUE(pane.OnCommand(cmd::kAdvancedSettings));
  EXPECT_EQ(f.doc->Wait, 250);
  EXPECT_EQ(f.doc->BackColor, 0x0000FF);
  EXPECT_EQ(f.profile.GetProfileInt("Settings", "StartTray", 0), 1);
  EXPECT_EQ(f.clipboard.sets, copies + 1);
}

TEST(FilterDialog, PresetsAreSavedOnlyWhenOkClosesAChangedList) {
  TempDir dir;
  const std::string path = dir.File("filters.lib");
  FilterPreset gamma;
  gamma.name = "g";
  gamma.Gamma = 1;
  gamma.DGamma = 1.8;
  gamma.IContrast = -20;
  const FilterPreset stored[] = {gamma};
  // The save functions return a value that tests true on failure, hence ASSERT_FALSE for success.
  ASSERT_FALSE(SaveFiltersLibrary(path, stored));
  const std::vector<uint8_t> before = ReadBytes(path);
  RecordingUserMessages messages;

  auto open = [&](std::function<void(CFilterDlg*)> act) {
    CFilterDlg dialog(nullptr, &messages);  // no document: no preview
    dialog.m_strLibraryReadPath = dialog.m_strLibrarySavePath = path;
    WhenModal<CFilterDlg>(act);
    return dialog.DoModal();
  };
  // The click on 1022 opens a nested modal dialog, so the lambda that answers it has to be
  // registered before the click.
  auto addPreset = [](CFilterDlg* d) {
    WhenModal<CPresetNameDlg>([](CPresetNameDlg* name) {
      name->Item<QLineEdit>(1057)->setText(QString());  // an empty name is kept
      name->Item<QPushButton>(1)->click();
    });
    d->Item<QPushButton>(1022)->click();
  };

  // Choosing the gamma preset checks its box and enables the edit.
  open([&](CFilterDlg* d) {
    QComboBox* list = d->Item<QComboBox>(1021);
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(d->Item<QLineEdit>(1057)->isEnabled());
    list->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand.
    emit list->activated(1);
    EXPECT_TRUE(d->Item<QCheckBox>(1056)->isChecked());
    EXPECT_TRUE(d->Item<QLineEdit>(1057)->isEnabled());
    EXPECT_EQ(d->Item<QLineEdit>(1057)->text().toStdString(), "1.8");
    // Gamma 1.8 lies above 1, where one unit spans 50 positions: 100 + 0.8 * 50 = 140. The
    // contrast of -20 is shown with an offset of 127, giving 107.
    EXPECT_EQ(d->Item<QSlider>(1061)->value(), 140);
    EXPECT_EQ(d->Item<QSlider>(1016)->value(), 107);
    addPreset(d);
    EXPECT_EQ(list->count(), 3);
    d->Item<QPushButton>(2)->click();
  });
  EXPECT_EQ(ReadBytes(path), before);  // Cancel: the file is untouched

  EXPECT_EQ(open([&](CFilterDlg* d) {
              addPreset(d);
              d->Item<QPushButton>(1)->click();
            }),
            QDialog::Accepted);
  FiltersLibraryLoad load = LoadFiltersLibrary(path);
  ASSERT_EQ(load.presets.size(), 2u);
  EXPECT_EQ(load.presets[0], gamma);
  EXPECT_EQ(load.presets[1].name, "");
}

TEST(HyperLink, FollowsItsTextAndReportsAFailureWithTheShellsText) {
  RecordingUserMessages messages;
  CAboutDlg about(&messages);
  CHyperLink* link = about.link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(about.Item<QLabel>(1063), link);
  EXPECT_EQ(link->toolTip(), link->text());
  EXPECT_TRUE(link->font().underline());
  QStringList opened;
  // The opener's result follows the ShellExecute convention, where a value above 32 means success.
  // So 33 marks the link visited, and 31 further down brings up the text about a missing
  // association.
  link->m_open = [&opened](const QString& target) {
    opened << target;
    return 33;
  };
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  // Sending the event straight to the link needs neither a shown window nor keyboard focus.
  QApplication::sendEvent(link, &space);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], link->text());
  EXPECT_TRUE(link->visited());

  link->m_open = [](const QString&) { return 31; };
  link->FollowLink();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0], "打不开链接:\n\n没有程序与指定的扩展名关联。");
  // A code without a text of its own is put into the message as a number.
  EXPECT_EQ(LinkFailureText(99).toStdString(), "打不开链接:\n\n出现了未知错误 (99)。");
}

}  // namespace
}  // namespace quillon::test
