// SPDX-License-Identifier: MIT
#include "shell/capture/window_capture_commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <climits>
#include <filesystem>
#include <memory>

#include "capture/capture_routines.h"
#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "platform/screen.h"
#include "support/capture_test_pictures.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using Log = std::vector<std::string>;

// Timers need an application object; one for the whole program.
void EnsureApplication() {
  // Static because QCoreApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "capture_test";
  static char* argv[] = {name, nullptr};
  // Every test calls this, but only the first creates the object, which is never deleted.
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Stands in for the main window: it logs each request instead of moving anything. Tests flip
// hasWindow and visible to play a program without a window or one hidden in the tray.
class FakeHost : public CaptureHost {
 public:
  explicit FakeHost(Log& log) : m_log(log) {}
  bool HasMainWindow() const override { return hasWindow; }
  bool IsMainWindowVisible() const override { return visible; }
  void MinimizeMainWindow() override { m_log.push_back("minimise"); }
  void ShowMainWindow() override { m_log.push_back("show"); }
  void SetScrollSizes(int w, int h) override {
    m_log.push_back("scroll " + std::to_string(w) + "x" + std::to_string(h));
  }
  CDocumentObserver* ClipboardOwner() override { return nullptr; }
  bool hasWindow = true;
  bool visible = true;

 private:
  // A reference to the fixture's log. Host, routines and view all write to that one list, which is
  // how the tests can check the order of steps across them.
  Log& m_log;
};

// Capture routines that log what they were asked and, unless told to
// cancel, give the document a new 8 x 6 picture.
class FakeRoutines : public CaptureRoutines {
 public:
  FakeRoutines(Log& log, CQuillonCaptureDoc& doc) : m_log(log), m_doc(doc) {}
  void CaptureRegion(bool magnifier) override { Capture(magnifier ? "magnifier" : "region"); }
  void CaptureWindow() override { Capture("window"); }
  void CaptureRepeat() override { Capture("repeat"); }
  void CaptureMonitor() override { Capture("monitor"); }
  // A fixed screen, so the rectangle stored for a full screen capture is known.
  Rect ScreenRect() override { return Rect{0, 0, 1024, 768}; }
  bool cancel = false;

 private:
  void Capture(const std::string& what) {
    // Logged before the picture is set, because SetSourceImage notifies the views: the name of the
    // capture then comes ahead of its "update".
    m_log.push_back(what);
    if (!cancel) m_doc.SetSourceImage(test::RandomBitmap(8, 6, 1));
  }
  Log& m_log;
  CQuillonCaptureDoc& m_doc;
};

class LoggingView : public CDocumentObserver {
 public:
  explicit LoggingView(Log& log) : m_log(log) {}
  // Each notification adds one entry, so the number of updates is checked as well as their place.
  void OnUpdate(CDocumentObserver*) override { m_log.push_back("update"); }

 private:
  Log& m_log;
};

class CaptureCommandsTest : public ::testing::Test {
 protected:
  CaptureCommandsTest() {
    EnsureApplication();
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    services.autoSaveFolder = folder.path().string();
    doc = std::make_unique<CQuillonCaptureDoc>(services);
    // The number at the end matters: each automatic save moves the name on, from shot1.bmp to
    // shot2.bmp.
    doc->Filename = folder.File("shot1.bmp");
    doc->Wait = 500;
    host = std::make_unique<FakeHost>(log);
    routines = std::make_unique<FakeRoutines>(log, *doc);
    // Built last, as it works on the document, host and routines made above.
    commands = std::make_unique<CCaptureCommands>(*doc, *host, *routines);
  }
  // What the dispatch did, from the capture on.
  Log Dispatch(int timer) {
    // The view watches only during the dispatch, and the log is cleared after it is attached.
    // Changes made while a test sets up therefore leave no entries.
    doc->AddObserver(&view);
    log.clear();
    // Called directly in place of a timer event, so no event loop or delay is needed, and the
    // timer need not have been started.
    commands->OnTimer(timer);
    doc->RemoveObserver(&view);
    return log;
  }

  test::TempDir folder;
  MemoryProfile profile;
  RecordingUserMessages messages;
  // Members are destroyed in reverse order, so the commands go before the objects they use, and
  // all of them before this log.
  Log log;
  LoggingView view{log};
  std::unique_ptr<CQuillonCaptureDoc> doc;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<FakeRoutines> routines;
  std::unique_ptr<CCaptureCommands> commands;
};

TEST_F(CaptureCommandsTest, EachCommandHidesTheWindowAndStartsItsTimer) {
  const std::pair<int, int> cases[] = {{cmd::kCaptureRegion, 1},
                                       {cmd::kCaptureMagnifier, 4},
                                       {cmd::kCaptureWindow, 2},
                                       {cmd::kCaptureFullScreen, 3},
                                       {cmd::kCaptureRepeat, 3}};
  // No events are processed here: the timers start but do not fire, and "minimise" is the only
  // entry.
  for (auto [command, timer] : cases) {
    log.clear();
    EXPECT_TRUE(commands->OnCommand(command));
    EXPECT_EQ(log, Log{"minimise"});
    EXPECT_TRUE(commands->IsTimerRunning(timer));
    EXPECT_EQ(commands->TimerInterval(timer), 500);
  }
  // A command that is not a capture is turned down with false.
  EXPECT_FALSE(commands->OnCommand(57634));
}

TEST_F(CaptureCommandsTest, AWindowInTheTrayOrNoWindowIsLeftAlone) {
  host->visible = false;
  commands->OnCommand(cmd::kCaptureRegion);
  host->hasWindow = false;
  commands->OnCommand(cmd::kCaptureWindow);
  EXPECT_TRUE(log.empty());
}

TEST_F(CaptureCommandsTest, FullScreenStoresTheWholeScreenBeforeTheDelay) {
  doc->m_rcCapture = Rect{5, 5, 50, 50};
  commands->OnCommand(cmd::kCaptureFullScreen);
  // The rectangle changes with the command itself, not when the timer fires. Timer 3 then repeats
  // the stored rectangle, which is why full screen and repeat can share it.
  EXPECT_EQ(doc->m_rcCapture, (Rect{0, 0, 1024, 768}));
  commands->OnCommand(cmd::kCaptureRepeat);
  EXPECT_EQ(doc->m_rcCapture, (Rect{0, 0, 1024, 768}));
}

TEST_F(CaptureCommandsTest, HotKeysRunTheirCommands) {
  const std::pair<int, int> cases[] = {{1001, 1}, {1002, 2}, {1003, 3}, {1004, 3}};
  for (auto [hotKey, timer] : cases) {
    // A new object for each case, because 1003 and 1004 both use timer 3 and the first would leave
    // it running for the second.
    CCaptureCommands fresh(*doc, *host, *routines);
    fresh.OnHotKey(hotKey);
    EXPECT_TRUE(fresh.IsTimerRunning(timer)) << hotKey;
  }
  CCaptureCommands fresh(*doc, *host, *routines);
  log.clear();
  // 1005 lies just past the four hot keys and must neither hide the window nor start a timer.
  fresh.OnHotKey(1005);
  for (int t = 1; t <= 4; ++t) EXPECT_FALSE(fresh.IsTimerRunning(t));
  EXPECT_TRUE(log.empty());
}

TEST_F(CaptureCommandsTest, WaitIsLimitedToWhatTheDialogAllows) {
  // Pairs of Wait and the resulting interval, held between 0 and 10000 milliseconds: -20 becomes
  // 0, 10001 becomes 10000 and 1500 stays.
  const std::pair<int, int> cases[] = {{0, 0},         {-20, 0},       {INT_MAX, 10000},
                                       {10001, 10000}, {10000, 10000}, {1500, 1500}};
  for (auto [wait, interval] : cases) {
    doc->Wait = wait;
    // Timer 1 is still running from the previous case, so this also shows that a repeated command
    // takes the new interval.
    commands->OnCommand(cmd::kCaptureRegion);
    EXPECT_EQ(commands->TimerInterval(1), interval);
  }
  EXPECT_EQ(doc->Wait, 1500);
}

TEST_F(CaptureCommandsTest, DispatchRunsCaptureRestorePipelineSaveAndScrollInOrder) {
  doc->Restore = 1;
  doc->Disk = 1;
  // Starts timer 2 so that the check below can see the dispatch stop it. The "minimise" logged
  // here is cleared by Dispatch.
  commands->OnCommand(cmd::kCaptureWindow);
  // Copied now because the save moves Filename on to the next name.
  const std::string first = doc->Filename;
  // SetSourceImage and ApplyEffects each update the views; AutoSave updates
  // them again after the name advanced.
  EXPECT_EQ(Dispatch(2), (Log{"window", "update", "show", "update", "update", "scroll 8x6"}));
  EXPECT_FALSE(commands->IsTimerRunning(2));
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_EQ(doc->Filename, folder.File("shot2.bmp"));
  // The advanced name is also stored in the profile.
  EXPECT_EQ(profile.Find("Disk", "Filename"), doc->Filename);
}

TEST_F(CaptureCommandsTest, ACancelledCaptureStillRestoresRunsThePipelineAndSaves) {
  doc->Restore = 1;
  doc->Disk = 1;
  routines->cancel = false;
  // Gives the document a picture, saves it as shot1.bmp and moves the name to shot2.bmp.
  Dispatch(1);
  routines->cancel = true;
  // No "update" follows "magnifier", since a cancelled capture sets no picture. The two later ones
  // come from the effects and the save, which run on the old 8 x 6 picture.
  EXPECT_EQ(Dispatch(4), (Log{"magnifier", "show", "update", "update", "scroll 8x6"}));
  EXPECT_TRUE(std::filesystem::exists(folder.File("shot2.bmp")));  // the unchanged picture again
  EXPECT_EQ(doc->Filename, folder.File("shot3.bmp"));
}

TEST_F(CaptureCommandsTest, RestoreOffOrNoWindowKeepsTheWindowAway) {
  doc->Restore = 0;
  // Nothing is saved here, so there are two updates, not three: one for the new picture and one
  // for the effects.
  EXPECT_EQ(Dispatch(3), (Log{"repeat", "update", "update", "scroll 8x6"}));
  doc->Restore = 1;
  // Restore is on again, yet without a window there is nothing to show.
  host->hasWindow = false;
  EXPECT_EQ(Dispatch(3), (Log{"repeat", "update", "update", "scroll 8x6"}));
}

// A message box inside the pipeline lets a capture timer through; it must not
// capture in the middle of the pipeline but again afterwards.
class ReenteringMessages : public UserMessages {
 public:
  std::function<void()> onMessage;
  void ShowMessage(const std::string&) override {
    if (onMessage) onMessage();
  }
};

TEST_F(CaptureCommandsTest, ATimerDuringThePipelineIsDeferred) {
  ReenteringMessages reentering;
  DocumentServices services;
  services.profile = &profile;
  services.messages = &reentering;
  services.autoSaveFolder = folder.path().string();
  // A document of its own, because the fixture's messages only record and could not call back into
  // the commands.
  CQuillonCaptureDoc other(services);
  other.Disk = 1;
  other.Restore = 0;
  other.Filename = folder.File("shot1.tif");  // cannot be written: a message
  FakeRoutines otherRoutines(log, other);
  CCaptureCommands otherCommands(other, *host, otherRoutines);
  // Runs while timer 1 is still being handled, when the failed save reports its message.
  reentering.onMessage = [&] { otherCommands.OnTimer(2); };
  log.clear();
  otherCommands.OnTimer(1);
  // No view is attached, so there are no updates. "window" is missing because the second capture
  // was put off; its timer is running again afterwards, but no event loop lets it fire.
  EXPECT_EQ(log, (Log{"region", "scroll 8x6"}));
  EXPECT_TRUE(otherCommands.IsTimerRunning(2));
}

// The program's main loop with a modal loop (a message box) inside it: a
// capture asked for while the box is open waits, without its timer running,
// and runs once, after the box, in the order asked.
TEST_F(CaptureCommandsTest, ACaptureDuringAModalLoopRunsOnceAfterItInOrder) {
  // With no wait a capture runs as soon as its turn comes, and without restore no "show" entries
  // mix into the log.
  doc->Wait = 0;
  doc->Restore = 0;
  QEventLoop mainLoop;
  std::vector<bool> waitingWhileOpen;
  QTimer::singleShot(0, [&] {
    QEventLoop box;
    // Asked for while the box is open: window first, then region.
    QTimer::singleShot(0, [&] { commands->OnCommand(cmd::kCaptureWindow); });
    // Five milliseconds after the window command, which fixes the order of the two requests.
    QTimer::singleShot(5, [&] { commands->OnCommand(cmd::kCaptureRegion); });
    // By now a timer without delay would have fired many times, so the flags show whether the
    // requests are really held back. Closing the box here lets them go.
    QTimer::singleShot(60, [&] {
      waitingWhileOpen = {commands->IsDeferred(2), commands->IsDeferred(1),
                          commands->IsTimerRunning(2), commands->IsTimerRunning(1)};
      box.quit();
    });
    log.clear();
    box.exec();
    // Marks the end of the box in the log: entries before it would mean a capture ran, or the
    // window was hidden, too early.
    log.push_back("box closed");
    // Leaves the main loop time to run both captures before it ends.
    QTimer::singleShot(100, &mainLoop, &QEventLoop::quit);
  });
  mainLoop.exec();
  // Deferred, and no timer left spinning while the box stayed open.
  EXPECT_EQ(waitingWhileOpen, (std::vector<bool>{true, true, false, false}));
  // The window stays while the box is open: it goes when each capture's turn comes.
  EXPECT_EQ(log, (Log{"box closed", "minimise", "window", "scroll 8x6", "minimise", "region",
                      "scroll 8x6"}));
  EXPECT_FALSE(commands->IsDeferred(1));
  EXPECT_FALSE(commands->IsDeferred(2));
}

}  // namespace
}  // namespace quillon
