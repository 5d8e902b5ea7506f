// SPDX-License-Identifier: MIT
#include "shell/capture/hot_keys_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "document/capture_doc.h"
#include "offscreen_application.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "shell/capture/capture_controller.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_capture_commands.h"

namespace quillon {
namespace {

// Drives the hot keys dialog and the capture controller with an in-memory profile and recorded
// messages, on Qt's offscreen platform. A dialog test goes through Run, which queues the edits and
// the button press before the modal loop starts, then checks what the profile holds or what the
// controls showed. The controller tests build a document from Services over the same profile and
// messages. The last two tests change environment variables of the whole process and put them back
// at the end.
class HotKeysDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureOffscreenApplication(); }

  // Opens the dialog, lets `edit` change its controls and presses a button.
  int Run(CHotKeysDlg& dlg, std::function<void(CHotKeysDlg&)> edit, int button) {
    // Queued before DoModal because that call blocks until a button closes the dialog; the
    // dialog's own event loop then runs the lambda. Holding dlg by reference works because Run
    // does not return before DoModal does.
    QTimer::singleShot(0, &dlg, [&dlg, edit, button] {
      edit(dlg);
      // Button 1 accepts and stores the rows, button 2 cancels.
      DialogItem<QPushButton>(&dlg, button)->click();
    });
    return dlg.DoModal();
  }

  // A document over this fixture's profile and messages.
  DocumentServices Services() {
    // The document gets pointers to fixture members, so it has to be a local of the test, which is
    // gone before the fixture is.
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    return services;
  }

  MemoryProfile profile;
  RecordingUserMessages messages;
};

TEST_F(HotKeysDlgTest, ShowsWhatIsRegisteredAndOkUnchangedStoresTheSame) {
  CHotKeysDlg dlg(profile, &messages);
  // The start values are the opposite of what is expected below, so the test fails if the lambda
  // never runs.
  bool ctrl = false, alt = false, shift = true;
  QString key;
  ASSERT_EQ(Run(
                dlg,
                [&](CHotKeysDlg& d) {
                  ctrl = DialogItem<QCheckBox>(&d, 1037)->isChecked();
                  alt = DialogItem<QCheckBox>(&d, 1039)->isChecked();
                  shift = DialogItem<QCheckBox>(&d, 1038)->isChecked();
                  key = DialogItem<QLineEdit>(&d, 1044)->text();
                },
                1),
            QDialog::Accepted);
  EXPECT_TRUE(ctrl);
  EXPECT_TRUE(alt);
  EXPECT_FALSE(shift);
  EXPECT_EQ(key, "W");
  // The fields run Alt, Ctrl, Shift, Win, key: {1, 1, 0, 0, "W"} is Ctrl+Alt+W.
  for (const HotKeyRow& row : HotKeyRows())
    EXPECT_EQ(ReadHotKey(profile, row), (HotKeyCombination{1, 1, 0, 0, row.defaultKey}));
  EXPECT_EQ(profile.Find("HotKeys", "CHAR4"), "L");
  // Four rows of five values each make 20 entries, so OK writes nothing besides the rows.
  EXPECT_EQ(profile.size(), 20u);
}

TEST_F(HotKeysDlgTest, OkStoresTheEditedRowsAndCancelNothing) {
  CHotKeysDlg edited(profile, &messages);
  Run(
      edited,
      [](CHotKeysDlg& d) {
        DialogItem<QCheckBox>(&d, 1045)->setChecked(false);  // row 3 Ctrl
        DialogItem<QCheckBox>(&d, 1055)->setChecked(true);   // row 3 Win
        DialogItem<QLineEdit>(&d, 1048)->setText("print screen");
      },
      1);
  // Index 2 is row 3. Clearing Ctrl and setting Win turns {1, 1, 0, 0} into {1, 0, 0, 1}, and the
  // key name is kept as typed.
  EXPECT_EQ(ReadHotKey(profile, HotKeyRows()[2]), (HotKeyCombination{1, 0, 0, 1, "print screen"}));

  // A fresh profile, since the first dialog has already written to the other one. Its size of 0
  // also shows that opening the dialog stores no defaults.
  MemoryProfile untouched;
  CHotKeysDlg cancelled(untouched, &messages);
  Run(
      cancelled, [](CHotKeysDlg& d) { DialogItem<QLineEdit>(&d, 1040)->setText("F9"); }, 2);
  EXPECT_EQ(untouched.size(), 0u);
}

// The controller without an X server: it still answers its commands and
// writes the menu texts, but reports nothing about hot keys.
class NullHost : public CaptureHost {
 public:
  bool HasMainWindow() const override { return false; }
  bool IsMainWindowVisible() const override { return false; }
  void MinimizeMainWindow() override {}
  void ShowMainWindow() override {}
  void SetScrollSizes(int, int) override {}
  CDocumentObserver* ClipboardOwner() override { return nullptr; }
};

TEST_F(HotKeysDlgTest, EachRowSaysWhetherItsCombinationWorksOrIsHeld) {
  // The flags follow the row order, so only the second row is refused and only label 1069 shows
  // the busy text. The dialog takes a pointer, so this must outlive it.
  const RefusedHotKeys refused{false, true, false, false};
  CHotKeysDlg dlg(profile, &messages, nullptr, &refused);
  std::vector<QString> states;
  Run(
      dlg,
      [&](CHotKeysDlg& d) {
        // The labels are read while the dialog is open, and the run ends with Cancel.
        for (int id : {1068, 1069, 1070, 1071}) states.push_back(DialogItem<QLabel>(&d, id)->text());
      },
      2);
  EXPECT_EQ(states, (std::vector<QString>{"可用", "被占用，每分钟重试", "可用", "可用"}));
}

TEST_F(HotKeysDlgTest, TheControllerAnswersTheCaptureCommandsAndLabelsTheMenu) {
  CQuillonCaptureDoc doc(Services());
  NullHost host;
  QMenuBar bar;
  for (const char* title : {"文件", "编辑", "查看", "捕捉"}) bar.addMenu(title);
  QMenu* capture = bar.actions()[3]->menu();
  // Every entry starts as "x", so a text the controller leaves alone can be told from one it
  // writes: 32788 at index 1 stays "x", while 32771 and 32777 get a name and a key.
  for (int command : {32771, 32788, 32772, 32775, 32777}) capture->addAction("x")->setData(command);
  CMenuBarCaptureTexts menu(&bar);
  CCaptureController controller(doc, host, profile, messages, &menu, nullptr);
  // 32782 is answered too, although it has no entry in this menu.
  for (int id : {32771, 32788, 32772, 32775, 32777, 32782})
    EXPECT_TRUE(controller.HandlesCommand(id));
  EXPECT_FALSE(controller.HandlesCommand(32790));
  EXPECT_TRUE(controller.RegisterHotKeys());
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(capture->actions()[0]->text(), "选定区\tAlt + Ctrl + R");
  EXPECT_EQ(capture->actions()[1]->text(), "x");
  EXPECT_EQ(capture->actions()[4]->text(), "重复上次捕捉\tAlt + Ctrl + L");
  // The command only starts timer 3. No event loop runs afterwards, so no capture takes place.
  EXPECT_TRUE(controller.OnCommand(32775));
  EXPECT_TRUE(controller.commands().IsTimerRunning(3));
}

// On a Wayland desktop whose portal holds no global shortcuts (here: no
// portal at all), the dialog says so under its rows and names the commands to
// bind a desktop key to; on X11 it has no such note.
TEST_F(HotKeysDlgTest, WithoutGlobalShortcutsTheDialogSaysHowToBindADesktopKey) {
  CQuillonCaptureDoc doc(Services());
  NullHost host;
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // Without a bus address the controller finds no portal, whatever desktop the tests run on.
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  QString wayland, x11;
  for (auto [backend, notice] : {std::pair{"portal", &wayland}, std::pair{"x11", &x11}}) {
    // Set before the controller is built, so that it sees the backend of this round.
    qputenv("QUILLON_CAPTURE", backend);
    CCaptureController controller(doc, host, profile, messages, nullptr, nullptr);
    *notice = controller.HotKeysNotice();
    EXPECT_TRUE(controller.RegisterHotKeys()) << backend;
  }
  qunsetenv("QUILLON_CAPTURE");
  // qgetenv gives an empty value for an unset variable, and then there is nothing to put back.
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  EXPECT_TRUE(x11.isEmpty());
  for (const char* command : {"quillon capture region", "quillon capture window",
                              "quillon capture full", "quillon capture last"})
    EXPECT_TRUE(wayland.contains(QString::fromUtf8(command))) << command;

  CHotKeysDlg dlg(profile, &messages);
  dlg.SetNotice(wayland);
  QString shown;
  int rowsBottom = 0;
  Run(
      dlg,
      [&](CHotKeysDlg& d) {
        auto* label = d.findChild<QLabel*>(QStringLiteral("notice"));
        // A failed ASSERT leaves only this lambda; Run still presses Cancel, so the dialog cannot
        // hang.
        ASSERT_NE(label, nullptr);
        shown = label->text();
        rowsBottom = DialogItem<QPushButton>(&d, 1)->geometry().bottom();
        // The notice has to start below the OK button and end within the height of the dialog.
        EXPECT_GT(label->geometry().top(), rowsBottom);
        EXPECT_LE(label->geometry().bottom(), d.height());
      },
      2);
  EXPECT_EQ(shown, wayland);
}

// Each desktop binds a key to a command in its own place: the note says where.
TEST_F(HotKeysDlgTest, TheNoteSaysWhereThisDesktopBindsAKeyToACommand) {
  CQuillonCaptureDoc doc(Services());
  NullHost host;
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("QUILLON_CAPTURE", "portal");
  const struct {
    const char* desktop;
    const char* place;
  } cases[] = {
      {"GNOME", "设置 › 键盘"},
      {"ubuntu:GNOME", "设置 › 键盘"},
      {"KDE", "系统设置 › 快捷键"},
      {"sway", "bindsym Ctrl+Alt+r exec quillon capture region"},
      {"XFCE", "键盘快捷键设置"},
  };
  for (const auto& c : cases) {
    qputenv("XDG_CURRENT_DESKTOP", c.desktop);
    CCaptureController controller(doc, host, profile, messages, nullptr, nullptr);
    const QString notice = controller.HotKeysNotice();
    EXPECT_TRUE(notice.contains(QString::fromUtf8(c.place))) << c.desktop << ": " << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("quillon capture full"))) << c.desktop;
    for (const auto& other : cases) {
      // GNOME and ubuntu:GNOME share a place, so equal places are skipped; QByteArray compares the
      // text, not the pointers. XFCE is not checked for the places of the others.
      if (QByteArray(other.place) == c.place || QByteArray(c.desktop) == "XFCE") continue;
      EXPECT_FALSE(notice.contains(QString::fromUtf8(other.place)))
          << c.desktop << " names " << other.place;
    }
  }
  qunsetenv("QUILLON_CAPTURE");
  // Unlike the bus address, this variable was overwritten in each round, so it must be removed if
  // it was empty before.
  if (desktop.isEmpty())
    qunsetenv("XDG_CURRENT_DESKTOP");
  else
    qputenv("XDG_CURRENT_DESKTOP", desktop);
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

}  // namespace
}  // namespace quillon
