// SPDX-License-Identifier: MIT
#include "shell/app/settings_writer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>

#include "shell_fixture.h"

namespace quillon {
namespace {

// Lets the event loop run for `ms`, or until `done` holds.
void RunFor(int ms, const std::function<bool()>& done = [] { return false; }) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SettingsWriter, ChangesAreWrittenAMomentAfterTheLastOneAndOnlyOnce) {
  test::ShellFixture f;
  int writes = 0;
  CSettingsWriter writer(*f.doc, [&] {
    ++writes;
    f.doc->WriteSettings();
  });
  // Three changes in a row, as a slider dragged: one write after the last.
  for (int border : {1, 0, 1}) {
    f.doc->Border = border;
    f.doc->ApplyEffects(nullptr);
    RunFor(CSettingsWriter::kDelayMs / 3);
  }
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(writer.IsPending());
  RunFor(5 * CSettingsWriter::kDelayMs, [&] { return writes > 0; });
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(f.profile.Find("Settings", "Border"), "1");

  // The views told again with nothing changed (a capture): nothing written.
  f.doc->ApplyEffects(nullptr);
  RunFor(2 * CSettingsWriter::kDelayMs);
  EXPECT_EQ(writes, 1);
  f.doc->Wait = 900;
  writer.WriteIfChanged();
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(f.profile.Find("Settings", "Wait"), "900");
}

TEST(SettingsWriter, AChangeTheViewsAreNotToldOfIsWrittenAfterTheUsersInput) {
  // Without a picture the pipeline does not run, so the pane's change tells
  // nobody; the key or click that made it is enough.
  test::ShellFixture f;
  f.doc->m_pSource.reset();
  int writes = 0;
  CSettingsWriter writer(*f.doc, [&] { ++writes; });
  f.doc->Shadow = 1;
  QObject pane;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(&pane, &release);
  RunFor(5 * CSettingsWriter::kDelayMs, [&] { return writes > 0; });
  EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace quillon
