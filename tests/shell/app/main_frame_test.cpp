// SPDX-License-Identifier: MIT
// The main window on the offscreen platform: commands built from the table and
// routed to whichever pane handles them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>

#include "shell/app/command_table.h"
#include "shell/app/main_frame.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/settings_pane.h"
#include "shell/view/capture_view.h"
#include "shell_fixture.h"

namespace quillon::test {
namespace {

// Stands in for the capture commands the image view forwards.
class RecordingCommands : public CCommandTarget {
 public:
  // The log is borrowed, so it has to outlive the handler, which the frame's image view owns.
  explicit RecordingCommands(std::vector<int>* log) : m_log(log) {}
  bool HandlesCommand(int id) const override { return id == cmd::kCaptureRegion || id == cmd::kCrop; }
  // False tells the caller that the command was not handled here, and nothing is logged for it.
  bool OnCommand(int id) override {
    if (!HandlesCommand(id)) return false;
    m_log->push_back(id);
    return true;
  }

 private:
  std::vector<int>* m_log;
};

class MainFrameTest : public ::testing::Test {
 protected:
  // Sends preset saves to the temporary directory, so no test writes a real library, and gives the
  // image view a handler for the two capture commands. Without that handler kCaptureRegion and
  // kCrop would not reach the log.
  void SetUp() override {
    frame = std::make_unique<CMainFrame>(f.doc.get(), nullptr);
    frame->settingsView()->m_strPresetsSavePath = f.dir.File("presets.lib");
    frame->captureView()->AddCommandHandler(std::make_unique<RecordingCommands>(&log));
  }

  // Members are destroyed in reverse order, so the frame goes first, while the document and the
  // log its handler points to still exist. Keep frame last.
  ShellFixture f;
  std::vector<int> log;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, ViewCommandsReachTheImageViewWhileThePaneIsActive) {
  frame->SetActiveView(frame->settingsView());
  EXPECT_TRUE(frame->OnCmdMsg(cmd::kCaptureRegion));
  // A disabled QAction ignores trigger(), so the enabled states are refreshed before the menu item
  // is used.
  frame->UpdateCommandUi();
  frame->MenuAction(cmd::kCrop)->trigger();
  // The first entry came from the direct call and the second through the menu action, so both ways
  // in end at the same handler.
  EXPECT_EQ(log, (std::vector<int>{cmd::kCaptureRegion, cmd::kCrop}));
}

TEST_F(MainFrameTest, PaneCommandsReachThePaneWhileTheImageViewIsActive) {
  frame->SetActiveView(frame->captureView());
  // The reset turns the border off, so a change from 1 to 0 proves that the pane ran the command
  // and that it was not merely reported as handled.
  f.doc->Border = 1;
  EXPECT_TRUE(frame->OnCmdMsg(cmd::kResetDefaults));
  EXPECT_EQ(f.doc->Border, 0);
  CCmdUI ui;
  EXPECT_TRUE(frame->OnCmdUpdate(cmd::kAdvancedSettings, ui));
  EXPECT_TRUE(ui.m_bEnabled);
  EXPECT_TRUE(frame->OnCmdUpdate(cmd::kAddPreset, ui));
}

TEST_F(MainFrameTest, CommandsNobodyHandlesAreDisabled) {
  // The enabled state follows from whether a handler is found. Cut and undo have none here, while
  // kCaptureRegion has the recording handler and kResetDefaults has the pane.
  frame->UpdateCommandUi();
  EXPECT_FALSE(frame->MenuAction(cmd::kEditCut)->isEnabled());
  EXPECT_FALSE(frame->MenuAction(cmd::kEditUndo)->isEnabled());
  EXPECT_TRUE(frame->MenuAction(cmd::kCaptureRegion)->isEnabled());
  EXPECT_TRUE(frame->MenuAction(cmd::kResetDefaults)->isEnabled());
  EXPECT_FALSE(frame->OnCmdMsg(cmd::kEditCut));
}

TEST_F(MainFrameTest, MenusToolbarAndAcceleratorsComeFromTheTable) {
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quillon");
  const QList<QAction*> popups = frame->menuBar()->actions();
  ASSERT_EQ(popups.size(), static_cast<qsizetype>(MainMenu().size()));
  EXPECT_EQ(popups[3]->text().toStdString(), "捕捉(&C)");
  QAction* print = frame->MenuAction(cmd::kPrint);
  // Qt shows the part of a menu text after the tab in the shortcut column.
  EXPECT_EQ(print->text().toStdString(), "打印(&P)...\tCtrl+P");
  QAction* copy = frame->MenuAction(cmd::kEditCopy);
  EXPECT_EQ(copy->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
  QAction* window = frame->MenuAction(cmd::kCaptureWindow);
  EXPECT_EQ(window->statusTip().toStdString(), "捕捉窗口及鼠标指针下的控制项目");
  EXPECT_EQ(window->toolTip().toStdString(), "捕捉窗口及控制项目");
  auto* toolbar = frame->findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  int buttons = 0;
  for (QAction* action : toolbar->actions()) {
    // Separators are actions too, but they have no icon and are not counted as buttons.
    if (action->isSeparator()) continue;
    ++buttons;
    // The action's data holds its command id, which names the button when the check fails.
    EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
  }
  EXPECT_EQ(buttons, 15);
  const QList<QAction*> tray = frame->trayMenu()->actions();
  ASSERT_FALSE(tray.isEmpty());
  EXPECT_EQ(tray[0]->data().toInt(), cmd::kRestore);
  EXPECT_TRUE(tray[0]->font().bold());
  // Rewriting a capture item's text leaves the tray menu alone.
  frame->SetMenuText(cmd::kCaptureRegion, QStringLiteral("选定区域(&R)\tCtrl+Alt+R"));
  // The tray's item for the region capture has its own wording, so it must not share a QAction
  // with the menu bar's item.
  EXPECT_EQ(tray[2]->text().toStdString(), "捕捉选定区域(&S)");
}

TEST_F(MainFrameTest, TheLeftColumnIsAsWideAsTheSettingsForm) {
  // The splitter settles its sizes when the window is laid out for showing, so they are read after
  // show().
  frame->show();
  EXPECT_EQ(frame->splitter()->sizes().front(), frame->settingsView()->FormWidth());
  frame->hide();
}

// With a tray, closing hides the window (the tray brings it back); without
// one a hidden window would have no way back, so closing ends the program.
TEST_F(MainFrameTest, ClosingHidesIntoTheTrayOrWithoutOneEndsTheProgram) {
  int exits = 0;
  // The frame asks for the program's end through a signal, so the test can count requests without
  // quitting the test run.
  QObject::connect(frame.get(), &CMainFrame::exitRequested, [&exits] { ++exits; });
  frame->show();
  QCloseEvent close;
  QApplication::sendEvent(frame.get(), &close);
  // A QCloseEvent starts out accepted, so false here means that the frame's handler refused the
  // close.
  EXPECT_FALSE(close.isAccepted());
  // Whether a tray exists depends on the platform, so both outcomes are covered: with one, no exit
  // and a hidden window; without one, one exit and a window still visible.
  const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
  EXPECT_EQ(exits, tray ? 0 : 1);
  EXPECT_EQ(frame->isVisible(), !tray);  // without a tray the program ends with it shown
}

TEST_F(MainFrameTest, TheTrayMenuRestoresTheWindowAndItsExitEndsTheProgram) {
  int exits = 0;
  QObject::connect(frame.get(), &CMainFrame::exitRequested, [&exits] { ++exits; });
  frame->hide();
  EXPECT_TRUE(frame->OnCmdMsg(cmd::kRestore));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(frame->OnCmdMsg(cmd::kTrayExit));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(frame->tray(), nullptr);  // the icon goes at once
}

TEST_F(MainFrameTest, ToolbarAndStatusBarCanBeHiddenAndShown) {
  // Qt counts a child widget as visible only while its window is shown.
  frame->show();
  frame->OnCmdMsg(cmd::kViewToolBar);
  frame->UpdateCommandUi();
  EXPECT_FALSE(frame->MenuAction(cmd::kViewToolBar)->isChecked());
  frame->OnCmdMsg(cmd::kViewToolBar);
  frame->UpdateCommandUi();
  EXPECT_TRUE(frame->MenuAction(cmd::kViewToolBar)->isChecked());
  EXPECT_TRUE(frame->MenuAction(cmd::kViewStatusBar)->isChecked());
  frame->hide();
}

TEST(PicturePlacement, SmallPicturesAreCentredLargeOnesStartAtTheOrigin) {
  // The margins are halved and rounded down: (300 - 10) / 2 = 145, and for 11 pixels 289 / 2 gives
  // 144. Each axis is placed on its own, so the 400 wide picture starts at x = 0 but is still
  // centred vertically at (200 - 150) / 2 = 25.
  EXPECT_EQ(PicturePlacement(300, 200, 10, 10), (Rect{145, 95, 155, 105}));
  EXPECT_EQ(PicturePlacement(300, 200, 11, 11), (Rect{144, 94, 155, 105}));
  EXPECT_EQ(PicturePlacement(300, 200, 400, 150), (Rect{0, 25, 400, 175}));
}

TEST(PrintPlacement, ThePageWidthWithThePicturesProportions) {
  // The height is the page width times the picture's height over its width, scaled by vertical
  // over horizontal resolution: 4800 * 100 / 200 = 2400, and half of that at 300 against 600. In
  // the last case 1000 / 3 is cut to 333.
  EXPECT_EQ(PrintPlacement(4800, 600, 600, 200, 100), (Rect{0, 0, 4800, 2400}));
  EXPECT_EQ(PrintPlacement(4800, 600, 300, 200, 100), (Rect{0, 0, 4800, 1200}));
  EXPECT_EQ(PrintPlacement(1000, 300, 300, 3, 1), (Rect{0, 0, 1000, 333}));
}

TEST(CaptureView, PaintsTheGroundAndThePictureCentred) {
  ShellFixture f;
  CQuillonCaptureView view(f.doc.get());
  view.resize(300, 200);
  view.OnInitialUpdate();
  QImage shot = view.viewport()->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(300, 200));
  // The fixture's 10 by 10 picture covers x 145 to 154 and y 95 to 104. The right and bottom edges
  // of m_rcPicture are exclusive, so 155 already shows the ground.
  EXPECT_EQ(shot.pixel(145, 95), qRgb(40, 80, 120));
  EXPECT_EQ(shot.pixel(154, 104), qRgb(40, 80, 120));
  EXPECT_EQ(shot.pixel(144, 95), qRgb(208, 208, 208));
  EXPECT_EQ(shot.pixel(155, 104), qRgb(208, 208, 208));
  EXPECT_EQ(view.m_rcPicture, (Rect{145, 95, 155, 105}));
  EXPECT_EQ(view.GetTotalSize(), QSize(10, 10));

  // This document shares the services but has no picture. The view then fills with grey 192 rather
  // than the 208 used around a picture.
  CQuillonCaptureDoc empty(f.doc->services());
  CQuillonCaptureView blank(&empty);
  blank.resize(50, 40);
  shot = blank.viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), qRgb(192, 192, 192));
  EXPECT_EQ(shot.pixel(49, 39), qRgb(192, 192, 192));
}

TEST(CaptureView, PrintsThePictureOntoAPage) {
  ShellFixture f;
  CQuillonCaptureView view(f.doc.get());
  QPrinter printer(QPrinter::HighResolution);
  // Writing to a PDF file needs no installed printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(f.dir.File("page.pdf")));
  view.PrintTo(&printer);
  EXPECT_GT(std::filesystem::file_size(f.dir.File("page.pdf")), 0u);
}

TEST(CaptureView, ScrollSizesFollowTheDocument) {
  ShellFixture f;
  CQuillonCaptureView view(f.doc.get());
  // Smaller than the 500 by 300 picture in both directions, so both scroll bars have a range to
  // move through.
  view.resize(100, 80);
  f.doc->ReplaceSource(SolidPicture(500, 300, 1, 2, 3));
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(view.GetTotalSize(), QSize(500, 300));
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  QImage shot = view.viewport()->grab().toImage();
  // With both bars at their ends the last viewport pixel must still be picture. A range reaching
  // too far would show ground there.
  EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace quillon::test
