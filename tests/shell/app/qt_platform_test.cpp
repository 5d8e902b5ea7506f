// SPDX-License-Identifier: MIT
// The Qt side of the platform layer: picture conversions, dialog units, data exchange.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <sys/stat.h>

#include "codecs/dib.h"
#include "document/capture_settings.h"
#include "platform/recording_user_messages.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_clipboard.h"
#include "shell/qt/qt_translation.h"
#include "shell/settings/data_exchange.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Checks the layer between the program's own data and Qt: bitmaps to and from QImage, Qt's
// translated dialog texts, settings kept in a file, dialog units turned into pixels, and edit
// texts turned into numbers. The tests are independent and share no fixture. Most make a round
// trip or compare two results, so an error in either direction shows.
TEST(QtPictures, DevicePicturesSurviveTheTripThroughQImage) {
  // At three bytes a pixel the rows take 3, 21 and 99 bytes, none a multiple of four, so a mistake
  // in row padding shows.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{33, 17}}) {
    RgbBuffer picture = RandomPicture(w, h, static_cast<uint32_t>(w * 100 + h));
    Bitmap bitmap = RgbToBitmap(picture.data(), w, h);
    QImage image = BitmapToQImage(bitmap);
    ASSERT_EQ(image.size(), QSize(w, h));
    const uint8_t* p = picture.data();
    // The bottom right pixel is the last RGB triple of the buffer. For the larger sizes, rows in
    // the wrong order or swapped colour channels would change it.
    EXPECT_EQ(image.pixel(w - 1, h - 1),
              qRgb(p[picture.size() - 3], p[picture.size() - 2], p[picture.size() - 1]));
    Bitmap back = QImageToBitmap(image);
    EXPECT_EQ(back.pixels, bitmap.pixels) << w << "x" << h;
  }
  EXPECT_TRUE(BitmapToQImage(Bitmap{}).isNull());
  // Ten bytes cannot hold 16 pixels, so the conversion has to give a null image rather than read
  // past the end.
  Bitmap truncated{4, 4, std::vector<uint8_t>(10)};
  EXPECT_TRUE(BitmapToQImage(truncated).isNull());
}

TEST(QtTranslation, QtsOwnDialogsSpeakChineseAsTheProgramDoes) {
  // Has to exist before the dialogs are built, since they fetch their button texts through the
  // installed translation.
  const CQtTranslation translation;
  ASSERT_TRUE(translation.installed()) << "qtbase_zh_CN.qm is missing";
  auto texts = [](QWidget& dialog) {
    QStringList found;
    // isVisibleTo tells whether a button would appear if the dialog were shown, so the dialog need
    // not be opened and hidden buttons are left out.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->isVisibleTo(&dialog)) found << button->text();
    return found;
  };
  QFileDialog open(nullptr, "载入图像");
  // A native dialog would not be made of Qt widgets, so its buttons could not be found as
  // children.
  open.setOption(QFileDialog::DontUseNativeDialog);
  open.setAcceptMode(QFileDialog::AcceptOpen);
  EXPECT_TRUE(texts(open).contains("打开(&O)")) << texts(open).join(' ').toStdString();
  EXPECT_TRUE(texts(open).contains("取消")) << texts(open).join(' ').toStdString();
  QFileDialog save(nullptr, "将文件导出为");
  save.setOption(QFileDialog::DontUseNativeDialog);
  save.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_TRUE(texts(save).contains("保存(&S)")) << texts(save).join(' ').toStdString();
  QMessageBox box(QMessageBox::NoIcon, "Quillon", "x", QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
  QPrintPreviewDialog preview;
  EXPECT_EQ(preview.windowTitle(), "打印预览");
}

TEST(QSettingsProfile, SavingUnchangedSettingsLeavesTheFileAlone) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.File("Quillon.conf"));
  CaptureSettings settings;
  {
    QSettingsProfile profile(file);
    LoadSettings(settings, profile, "/nowhere");
    settings.Filename = "shot, \"one\" 1.png";  // a string the file must quote
    SaveSettings(settings, profile);
    ASSERT_TRUE(profile.Flush());
  }
  struct stat before {};
  ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &before), 0);
  {
    // A fresh profile on the same file makes the values come from disk, not from the first
    // profile's memory.
    QSettingsProfile profile(file);
    CaptureSettings again;
    LoadSettings(again, profile, "/nowhere");
    EXPECT_EQ(again.Filename, settings.Filename);
    SaveSettings(again, profile);
    ASSERT_TRUE(profile.Flush());
    // The file is replaced when written, so an unchanged inode means it was not.
    struct stat after {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Changing one value proves that the inode check can notice a write.
    again.Wait = settings.Wait + 1;
    SaveSettings(again, profile);
    ASSERT_TRUE(profile.Flush());
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
  }
}

TEST(DialogUnits, ScaleWithTheFont) {
  QFont small = DialogFont();
  QFont large = DialogFont();
  large.setPointSize(18);
  DialogUnits a(small), b(large);
  EXPECT_GT(b.X(100), a.X(100));
  EXPECT_GT(b.Y(100), a.Y(100));
  // Width and height are differences of converted edges, such as X(4 + 4) - X(4), not conversions
  // of the size itself. Neighbouring controls then meet without a rounding gap.
  EXPECT_EQ(a.ToPixels(4, 8, 4, 8), QRect(a.X(4), a.Y(8), a.X(8) - a.X(4), a.Y(16) - a.Y(8)));
  EXPECT_EQ(DialogFont().pointSize(), 9);
}

TEST(DataExchange, NumbersAreCheckedWithTheFrameworksMessages) {
  QWidget host;
  auto* edit = new QLineEdit(&host);
  // The exchange finds a control by its id written as the object name.
  edit->setObjectName(QStringLiteral("7"));
  RecordingUserMessages messages;
  // 4294967295 is the largest 32-bit unsigned value, so the next number has to be refused rather
  // than wrap to 0. Blanks around a number are accepted.
  const std::pair<const char*, bool> unsignedCases[] = {
      {"42", true}, {" 7 ", true}, {"4294967295", true}, {"4294967296", false},
      {"-1", false}, {"x", false},  {"", false},          {"1.5", false}};
  for (auto [text, ok] : unsignedCases) {
    messages.Clear();
    edit->setText(QString::fromUtf8(text));
    // A marker value: a refused text must leave the variable at 99.
    unsigned value = 99;
    // True reads the control into the variable, false writes the variable to the control. A new
    // object each round starts without the failed state of the last one.
    CDataExchange dx(&host, true, &messages);
    DDX_Text(dx, 7, value);
    EXPECT_EQ(!dx.failed(), ok) << text;
    if (!ok) {
      ASSERT_EQ(messages.messages().size(), 1u);
      EXPECT_EQ(messages.messages()[0], "请输入一个正整数。");
      EXPECT_EQ(value, 99u);
    }
  }
  double gamma = 0;
  edit->setText(QStringLiteral("abc"));
  CDataExchange bad(&host, true, &messages);
  DDX_Text(bad, 7, gamma);
  // The list still holds the refusal of "1.5" from the loop, so the newest message is the one to
  // check.
  EXPECT_EQ(messages.messages().back(), "请输入一个数字。");
  gamma = 1.14;
  CDataExchange show(&host, false, &messages);
  DDX_Text(show, 7, gamma);
  EXPECT_EQ(edit->text().toStdString(), "1.14");
}

}  // namespace
}  // namespace quillon::test
