// SPDX-License-Identifier: MIT
// The accent chooser, the caption dialog and the character map (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "document/capture_settings.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "shell/app/shell_fixture.h"
#include "shell/settings/accent_dlg.h"
#include "shell/settings/caption_dlg.h"
#include "shell/settings/caption_templates.h"
#include "shell/settings/char_map_dlg.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Drives three modal dialogs from the inside and checks what they return, store and report. A
// WhenModal callback has to be set up before DoModal, because DoModal blocks until the callback
// has closed the dialog by a button. Widgets are found by object names that are control numbers,
// "1" being the accepting button and "2" the cancelling one. Results are then read from the
// dialog's members, the in-memory profile and the recorded messages. The helpers that compute
// positions, captions and character codes are also checked directly.
const fs::path kAccents = QUILLON_ACCENTS_DIR;

TEST(AccentChooserTest, PreviewPlaceAndCaption) {
  // The expected places centre a small picture, (106 - 32) / 2 = 37 and (106 - 80) / 2 = 13, and
  // stay at 2 when it is too large: 150 wide would give -22, and 103 high would give 1.
  EXPECT_EQ(AccentPreviewOffset(32, 32), QPoint(37, 37));
  EXPECT_EQ(AccentPreviewOffset(150, 80), QPoint(2, 13));
  EXPECT_EQ(AccentPreviewOffset(101, 103), QPoint(2, 2));
  // Only the folder and the last extension go. A name that is nothing but an extension is kept
  // whole, and a dot in a folder name is not taken for an extension.
  for (auto [path, caption] : {std::pair{"/a/ring.bmp", "ring"}, {"/a/my.ring.bmp", "my.ring"},
                               {"/a/.bmp", ".bmp"}, {"ring", "ring"}, {"/x.y/plain", "plain"}})
    EXPECT_EQ(AccentCaption(QString::fromUtf8(path)), QString::fromUtf8(caption)) << path;
}

// A folder with three good bitmaps, one damaged one, and two entries the chooser has to leave out:
// a directory whose name ends in .bmp and a text file.
struct AccentFolder {
  AccentFolder() {
    const fs::path ring = kAccents / "03-红圈.bmp";
    for (const char* name : {"ring.bmp", "my.ring.bmp", "arrow.bmp"})
      fs::copy_file(ring, dir.path() / name);
    // Five bytes are too few for a bitmap header. The file is still expected in the list, so
    // listing goes by name and not by content.
    WriteBytes((dir.path() / "broken.bmp").string(), {'B', 'M', 1, 2, 3});
    fs::create_directory(dir.path() / "folder.bmp");
    WriteBytes((dir.path() / "notes.txt").string(), {'x'});
  }
  std::string path() const { return dir.path().string(); }
  TempDir dir;
};

QStringList Entries(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text());
  return texts;
}

TEST(AccentChooserTest, ListsTheBitmapsSortedAndRemembersTheChoice) {
  AccentFolder folder;
  MemoryProfile profile;
  RecordingUserMessages messages;
  const QString base = QString::fromStdString(folder.path()) + "/";
  WhenModal<CAccentDlg>([&](CAccentDlg* dlg) {
    QListWidget* list = dlg->m_wndList.list();
    EXPECT_EQ(Entries(list), (QStringList{base + "arrow.bmp", base + "broken.bmp",
                                          base + "my.ring.bmp", base + "ring.bmp"}));
    EXPECT_EQ(list->currentRow(), 0);  // "Accent"/"select" defaults to 0
    EXPECT_EQ(list->width(), 124);
    // Row 2 of the sorted list is my.ring.bmp, the path expected after the dialog closes.
    list->setCurrentRow(2);
    dlg->findChild<QPushButton*>("1")->click();
  });
  {
    CAccentDlg dlg(&profile, {folder.path()}, &messages);
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strPath, folder.path() + "/my.ring.bmp");
    // What is stored is the row, not the file name, so the choice moves to another file when the
    // folder changes.
    EXPECT_EQ(profile.GetProfileInt("Accent", "select", 0), 2);
  }
  // The next opening selects the same position, whatever the folder holds now.
  fs::remove(folder.dir.path() / "arrow.bmp");
  WhenModal<CAccentDlg>([&](CAccentDlg* dlg) {
    // With arrow.bmp gone, row 2 is now ring.bmp.
    EXPECT_EQ(dlg->m_wndList.list()->currentRow(), 2);
    // Qt keeps the current row when the selection is cleared, so the dialog must go by the
    // selection to return an empty path and store -1.
    dlg->m_wndList.list()->clearSelection();
    dlg->findChild<QPushButton*>("1")->click();
  });
  CAccentDlg again(&profile, {folder.path()}, &messages);
  ASSERT_EQ(again.DoModal(), QDialog::Accepted);
  EXPECT_EQ(again.m_strPath, "");
  EXPECT_EQ(profile.GetProfileInt("Accent", "select", 0), -1);
  // The damaged bitmap was listed in both openings without a message.
  EXPECT_TRUE(messages.messages().empty());
}

TEST(AccentChooserTest, CancelWritesNothingAndAMissingFolderListsNothing) {
  MemoryProfile profile;
  WhenModal<CAccentDlg>([](CAccentDlg* dlg) {
    EXPECT_EQ(dlg->m_wndList.list()->count(), 0);
    dlg->findChild<QPushButton*>("2")->click();
  });
  CAccentDlg dlg(&profile, {"/nonexistent/Accents"}, nullptr);
  EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
  EXPECT_EQ(dlg.m_strPath, "");
  // The profile started empty, so a single value written on cancel would show here.
  EXPECT_EQ(profile.size(), 0u);
}

// Runs the caption dialog with a size typed in and OK pressed once; tells what
// happened and the messages shown.
struct CaptionRun {
  bool accepted;
  std::vector<std::string> messages;
  LogFont font;
  QString shownFace;  // the font list's entry when the dialog opened
};

// Presets size 11 and the given face, then works the dialog from inside its modal loop. The font
// returned is the dialog's member after closing, so it shows what OK stored.
CaptionRun RunCaption(const QString& size, const std::string& face = "Nimbus Sans",
                      const QString& choose = {}) {
  RecordingUserMessages messages;
  CCaptionDlg dlg(&messages);
  dlg.m_dSize = 11;
  dlg.m_lfFont.lfFaceName = face;
  bool accepted = false;
  QString shown;
  WhenModal<CCaptionDlg>([&](CCaptionDlg* d) {
    auto* fonts = d->findChild<QComboBox*>("1021");
    // Read before anything is chosen, so it tells which entry the dialog picked for the stored
    // face.
    shown = fonts->currentText();
    if (!choose.isEmpty()) fonts->setCurrentIndex(fonts->findText(choose));
    d->findChild<QLineEdit*>("1033")->setText(size);
    d->findChild<QPushButton*>("1")->click();
    // Taken before the cancelling click below, which would overwrite the result.
    accepted = d->result() == QDialog::Accepted;
    // A refused size leaves the dialog open, and DoModal would not return without this click.
    if (!accepted) d->findChild<QPushButton*>("2")->click();
  });
  dlg.DoModal();
  return {accepted, messages.messages(), dlg.m_lfFont, shown};
}

TEST(CaptionDialogTest, RefusesSizesOutsideOneTo4000) {
  struct Case {
    const char* size;
    bool accepted;
    const char* message;
  };
  // The lower bound is allowed and the upper one is not: 1 passes, 4000 is refused. "inf" and
  // "nan" are refused as text that is no number, although common number parsers accept them.
  for (const Case& c : {Case{"1", true, nullptr}, Case{"3999.5", true, nullptr},
                        Case{"4000", false, caption_texts::kSizeTooLarge},
                        Case{"0.5", false, caption_texts::kSizeTooSmall},
                        Case{"abc", false, kNotNumberText}, Case{"inf", false, kNotNumberText},
                        Case{"nan", false, kNotNumberText}}) {
    const CaptionRun run = RunCaption(QString::fromLatin1(c.size));
    EXPECT_EQ(run.accepted, c.accepted) << c.size;
    if (c.message) {
      ASSERT_EQ(run.messages.size(), 1u) << c.size;
      EXPECT_EQ(run.messages[0], c.message) << c.size;
    } else {
      EXPECT_TRUE(run.messages.empty()) << c.size;
    }
  }
}

TEST(CaptionDialogTest, SelectsTheFirstFaceStartingWithTheCaptionsFace) {
  // The lower-case name has to match regardless of case, and the list's own spelling is what gets
  // stored.
  CaptionRun run = RunCaption("12", "nimbus sans");
  EXPECT_TRUE(run.accepted);
  EXPECT_EQ(run.font.lfFaceName, "Nimbus Sans");  // before "Nimbus Sans Narrow"
  EXPECT_EQ(run.font.lfWidth, 0);

  run = RunCaption("12", "No Such Face");
  // A missing face only causes a message; OK still goes through.
  EXPECT_TRUE(run.accepted);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0], std::string(caption_texts::kMissingFontBefore) + "No Such Face" +
                                 caption_texts::kMissingFontAfter);
}

TEST(CaptionDialogTest, ADefaultProfileOpensWithoutTheMissingFontMessage) {
  CaptureSettings defaults;
  ApplyDefaultSettings(defaults, "/nonexistent");
  ASSERT_EQ(defaults.m_lfCaption.lfFaceName, "Arial");
  // A face drawn by its metric-compatible substitute counts as present: the
  // substitute is shown and, confirmed unchanged, the stored name is kept.
  for (auto [face, substitute] : {std::pair{"Arial", "Liberation Sans"},
                                  {"Times New Roman", "Liberation Serif"},
                                  {"Courier New", "Liberation Mono"}}) {
    if (QFontDatabase::hasFamily(QString::fromUtf8(face))) continue;  // the real face is there
    const CaptionRun run = RunCaption("12", face);
    EXPECT_TRUE(run.accepted) << face;
    EXPECT_TRUE(run.messages.empty()) << face;
    EXPECT_EQ(run.shownFace, QString::fromUtf8(substitute)) << face;
    EXPECT_EQ(run.font.lfFaceName, face);
  }
  // Another entry chosen is stored as chosen.
  EXPECT_EQ(RunCaption("12", "Arial", "DejaVu Sans").font.lfFaceName, "DejaVu Sans");
}

TEST(CharMapTest, CodesOfTheGrid) {
  struct Case {
    int x, y, code;
  };
  // The expected codes follow 32 + row * 23 + column with cells of 26 pixels: row 2, column 5
  // gives 32 + 46 + 5 = 83. Column 23 of row 0 gives 55, the same as the first cell of row 1. Row
  // 9 ends at column 16 with 255; the next cell would be 256 and gives 0. Negative positions need
  // their own check, since integer division turns -1 into cell 0.
  for (const Case& c : {Case{0, 0, 32}, Case{5 * 26 + 3, 2 * 26 + 25, 83},
                        Case{23 * 26 + 1, 5, 55}, Case{16 * 26, 9 * 26, 255},
                        Case{17 * 26, 9 * 26, 0}, Case{-1, 5, 0}, Case{5, -1, 0}})
    EXPECT_EQ(CharMapCodeAt(c.x, c.y, 26), c.code) << c.x << "," << c.y;
}

TEST(CharMapTest, AClickChoosesTheCharacterThatGoesIntoTheCaption) {
  RecordingUserMessages messages;
  CCaptionDlg caption(&messages);
  caption.m_dSize = 11;
  caption.m_strCaption = QStringLiteral("ab");
  caption.m_lfFont.lfFaceName = "DejaVu Sans";
  WhenModal<CCaptionDlg>([](CCaptionDlg* d) {
    auto* text = d->findChild<QPlainTextEdit*>("1028");
    QTextCursor cursor = text->textCursor();
    // Between "a" and "b", so the result shows that the character goes in at the cursor and not at
    // the end.
    cursor.setPosition(1);
    text->setTextCursor(cursor);
    // Set up while the caption dialog is open and before the click on "1065", because that click
    // runs the character map in a nested modal loop.
    WhenModal<CCharMapDlg>([](CCharMapDlg* map) {
      EXPECT_EQ(map->m_lfFont.lfFaceName, "DejaVu Sans");
      const QPoint grid = map->findChild<QLabel*>("1064")->geometry().topLeft();
      // The press is sent to the dialog and not to the label, so the label's corner is added to
      // the place within the grid.
      const QPoint p = grid + QPoint(5 * 26 + 4, 2 * 26 + 4);  // row 2, column 5
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), map->mapToGlobal(QPointF(p)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      // sendEvent delivers at once, so the selection can be read on the next line.
      QApplication::sendEvent(map, &press);
      EXPECT_EQ(map->m_nSelected, 83);
      map->findChild<QPushButton*>("1")->click();
    });
    // Returns only after the character map has closed, so the text already holds the "S" of code
    // 83.
    d->findChild<QPushButton*>("1065")->click();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("aSb"));
    d->findChild<QPushButton*>("1")->click();
  });
  ASSERT_EQ(caption.DoModal(), QDialog::Accepted);
  EXPECT_EQ(caption.m_strCaption, QStringLiteral("aSb"));
}

}  // namespace
}  // namespace quillon::test
