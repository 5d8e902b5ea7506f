// SPDX-License-Identifier: MIT
// The capture history's window on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "shell/history/history_dlg.h"
#include "shell/pin/pin_board.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Fills a history folder with three records and works the dialog over it as a user would. Records
// are read when Reload is called, and the search text then narrows what ShownEntries returns.
// Open, drag, pin and delete all act on the current row, so the steps depend on one another: the
// search must be cleared before row 1 is Firefox again.
TEST(HistoryDialogTest, ShowsNewestFirstSearchesOpensDragsAndDeletes) {
  TempDir dir;
  const std::string folder = dir.File("history");
  CaptureHistory history(folder);
  std::string error;
  int64_t time = 1767193200000;
  for (const char* title : {"终端", "Firefox", "终端 2"}) {
    // Each record is 1000 later than the one before, which makes the newest-first order definite.
    HistoryRecord record{time += 1000, "region", Rect{0, 0, 4, 4}, 0, 0, title};
    ASSERT_TRUE(history.Add(RandomPicture(4, 4, 1), record, HistoryLimits{}, error)) << error;
  }
  PinBoard pins;
  std::vector<std::string> opened;
  HistoryDialog dlg(folder, pins, [&](const HistoryEntry& e) { opened.push_back(e.record.title); });
  dlg.Reload();
  auto titles = [&] {
    std::vector<std::string> shown;
    for (const HistoryEntry* e : dlg.ShownEntries()) shown.push_back(e->record.title);
    return shown;
  };
  EXPECT_EQ(titles(), (std::vector<std::string>{"终端 2", "Firefox", "终端"}));

  auto* search = dlg.findChild<QLineEdit*>();
  search->setText(QStringLiteral("终端"));
  EXPECT_EQ(titles(), (std::vector<std::string>{"终端 2", "终端"}));
  // The lower-case text has to find "Firefox", so the search ignores case.
  search->setText(QStringLiteral("firefox"));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Firefox"}));
  search->clear();

  auto* list = dlg.findChild<QListWidget*>();
  list->setCurrentRow(1);
  dlg.findChild<QPushButton*>(QStringLiteral("open"))->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"Firefox"}));
  // mimeData hands its object to the caller, hence the unique_ptr.
  const std::unique_ptr<QMimeData> dragged(list->model()->mimeData({list->currentIndex()}));
  ASSERT_EQ(dragged->urls().size(), 1);
  // Nth counts from 1 at the newest record, so Firefox is 2 here although its row is 1.
  EXPECT_EQ(dragged->urls()[0].toLocalFile().toStdString(), history.Nth(2)->picturePath);

  dlg.findChild<QPushButton*>(QStringLiteral("pin"))->click();
  EXPECT_EQ(pins.count(), 1);
  dlg.findChild<QPushButton*>(QStringLiteral("delete"))->click();
  EXPECT_EQ(titles(), (std::vector<std::string>{"终端 2", "终端"}));
  EXPECT_EQ(history.List().size(), 2u);
}

}  // namespace
}  // namespace quillon::test
