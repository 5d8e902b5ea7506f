// SPDX-License-Identifier: MIT
#include "history/history_writer.h"

#include <gtest/gtest.h>

#include "codecs/parallel_bands.h"
#include "codecs/png_codec.h"
#include "document_fixture.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Tests the queue in front of the capture history. Add hands over a picture and returns a ticket
// at once, Replace uses that ticket to change the picture later, and EntryOf maps it to the stored
// entry after writing. Flush and the writer's destructor both empty the queue, even while HoldBack
// is on. Results are read back through a separate CaptureHistory on the same folder, and failures
// arrive through a callback.
TEST(HistoryWriterTest, WritesCapturesAndTheirNewestMarkUpInOrder) {
  TempDir dir;
  const RgbBuffer first = RandomPicture(9, 7, 1);
  const RgbBuffer marked = RandomPicture(9, 7, 2);
  const RgbBuffer markedAgain = RandomPicture(9, 8, 3);
  const RgbBuffer second = RandomPicture(4, 4, 4);
  // Declared before the writer because the callback refers to it and may still run while the
  // writer is being destroyed.
  std::vector<std::string> failures;
  uint64_t one = 0;
  {
    HistoryWriter writer(dir.File("history"), [&](const std::string& e) { failures.push_back(e); });
    // The writer takes over the picture, so it is given a copy and the original stays for the
    // comparison. The record's size of 0 by 0 is a placeholder.
    one = writer.Add(CopyOf(first), HistoryRecord{1, "full", {}, 0, 0, "a"}, HistoryLimits{});
    writer.Replace(one, CopyOf(marked));
    // Both replacements may still be queued along with the capture, and the newest must win.
    writer.Replace(one, CopyOf(markedAgain));
    const uint64_t two = writer.Add(CopyOf(second), HistoryRecord{2, "region", {}, 0, 0, "b"}, {});
    writer.Flush();
    EXPECT_TRUE(writer.EntryOf(one));
    EXPECT_NE(writer.EntryOf(one), writer.EntryOf(two));
    // No Flush follows, so finding this picture at the end shows that the destructor wrote it,
    // over the one already stored.
    writer.Replace(one, CopyOf(marked));
  }  // the writer's end writes what is still queued
  EXPECT_TRUE(failures.empty());
  const std::vector<HistoryEntry> entries = CaptureHistory(dir.File("history")).List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].record.title, "b");
  EXPECT_EQ(PixelsOf(PngFileToRgb(entries[0].picturePath)), PixelsOf(second));
  EXPECT_EQ(PixelsOf(PngFileToRgb(entries[1].picturePath)), PixelsOf(marked));
}

// Held back while a capture runs, the writer still empties its queue when asked
// to (Flush, its end) and goes on once let go.
TEST(HistoryWriterTest, HeldBackItStillWritesWhenFlushedEndedOrLetGo) {
  TempDir dir;
  // Several bands, so the encoder asks whether to go on more than once.
  const RgbBuffer picture = RandomPicture(301, 2 * RowsPerBand(301 * 3) + 3, 5);
  const std::string folder = dir.File("history");
  {
    HistoryWriter writer(folder);
    writer.HoldBack(true);
    const uint64_t flushed = writer.Add(CopyOf(picture), HistoryRecord{}, HistoryLimits{});
    // Must return although the writer is held back. If holding back also stopped a flush, the test
    // would hang here.
    writer.Flush();
    EXPECT_TRUE(writer.EntryOf(flushed));
    const uint64_t resumed = writer.Add(CopyOf(picture), HistoryRecord{}, HistoryLimits{});
    // Letting go covers the second way on: the capture was queued while held and is written after
    // the hold ends.
    writer.HoldBack(false);
    writer.Flush();
    EXPECT_TRUE(writer.EntryOf(resumed));
    writer.HoldBack(true);
    writer.Add(CopyOf(picture), HistoryRecord{}, HistoryLimits{});
  }  // ends held, with a capture queued
  const std::vector<HistoryEntry> entries = CaptureHistory(folder).List();
  // One entry each for the flush, the release and the writer's end. The pixel check then shows
  // that pausing in mid-encoding damaged none of them.
  ASSERT_EQ(entries.size(), 3u);
  for (const HistoryEntry& e : entries)
    EXPECT_EQ(PixelsOf(PngFileToRgb(e.picturePath)), PixelsOf(picture));
}

TEST(HistoryWriterTest, ReportsAFolderItCannotWriteAndForgetsTheCapture) {
  TempDir dir;
  // A plain file stands where the history's parent folder would be, so creating the folder fails
  // whatever the user's permissions.
  WriteBytes(dir.File("file"), {1});
  std::vector<std::string> failures;
  HistoryWriter writer(dir.File("file") + "/history",
                       [&](const std::string& e) { failures.push_back(e); });
  const uint64_t ticket = writer.Add(RandomPicture(2, 2, 1), HistoryRecord{}, HistoryLimits{});
  writer.Replace(ticket, RandomPicture(2, 2, 2));
  writer.Flush();
  // Two requests give one report: the replacement belongs to a capture that was not stored, so it
  // is dropped without a second message.
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_FALSE(writer.EntryOf(ticket));
}

}  // namespace
}  // namespace quillon::test
