// SPDX-License-Identifier: MIT
#include "history/capture_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "codecs/png_codec.h"
#include "platform/memory_profile.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Exercises the capture history, a folder in which each entry is a PNG picture and a .rec file
// sharing one number. Add stores a picture with its record and trims old entries to the given
// limits, and List, Nth, Replace, Remove and Clear then work on what the folder holds. Because the
// state lives on disk, the tests also look at permissions, leftover files and two processes adding
// at once. The last tests cover limits read from a profile and the search over records. The
// helpers build a sample record and reduce entries to titles or permission bits.
HistoryRecord Record(const std::string& title) {
  HistoryRecord r;
  r.timeMs = 1767193200000;
  r.mode = "region";
  // The rectangle spans 7 by 5 pixels, and width and height are left unset. A 3 by 9 picture added
  // with this record must still be listed as 3 by 9, so the stored size comes from the picture.
  r.rect = Rect{1, 2, 8, 7};
  r.title = title;
  return r;
}

// Keeps the order of List, so comparing the result checks the order as well as the content.
std::vector<std::string> Titles(const CaptureHistory& history) {
  std::vector<std::string> titles;
  for (const HistoryEntry& e : history.List()) titles.push_back(e.record.title);
  return titles;
}

// Keeps only the permission bits. If stat fails, the expectation reports the path and the zeroed
// structure yields 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST(CaptureHistoryTest, KeepsPicturesNewestFirstForThisUserAlone) {
  TempDir dir;
  CaptureHistory history(HistoryFolder(dir.File("Quillon")));
  const RgbBuffer first = RandomPicture(7, 5, 1);
  const RgbBuffer second = RandomPicture(3, 9, 2);
  std::string error;
  ASSERT_TRUE(history.Add(first, Record("one"), HistoryLimits{}, error)) << error;
  ASSERT_TRUE(history.Add(second, Record("two"), HistoryLimits{}, error)) << error;
  EXPECT_EQ(Titles(history), (std::vector<std::string>{"two", "one"}));
  // Nth counts from 1 at the newest entry. With two entries, 0 and 3 are both out of range and
  // give no value.
  const std::optional<HistoryEntry> newest = history.Nth(1);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->record.width, 3);
  EXPECT_EQ(newest->record.height, 9);
  EXPECT_EQ(PixelsOf(PngFileToRgb(newest->picturePath)), PixelsOf(second));
  EXPECT_EQ(PixelsOf(PngFileToRgb(history.Nth(2)->picturePath)), PixelsOf(first));
  EXPECT_FALSE(history.Nth(3));
  EXPECT_FALSE(history.Nth(0));
  // Captures may show private things, so only the owner may enter the folder or read the pictures
  // and records.
  EXPECT_EQ(ModeOf(history.folder()), 0700u);
  for (const HistoryEntry& e : history.List()) {
    EXPECT_EQ(ModeOf(e.picturePath), 0600u);
    // File names carry the number padded to eight digits. Seven literal zeros are enough here
    // because the numbers have one digit.
    EXPECT_EQ(ModeOf(history.folder() + "/0000000" + std::to_string(e.id) + ".rec"), 0600u);
    EXPECT_GT(e.bytes, 0u);
  }
}

TEST(CaptureHistoryTest, DropsTheOldestBeyondItsBoundsButNeverTheNewest) {
  const RgbBuffer picture = RandomPicture(16, 16, 3);
  // The fields are keep, the largest count and the largest size in bytes. With a count of 2,
  // adding a, b, c and d leaves d and c, while a size of 1 byte would rule out every entry and
  // still leaves d.
  const struct {
    HistoryLimits limits;
    std::vector<std::string> kept;
  } cases[] = {
      {HistoryLimits{true, 2, uint64_t{1} << 30}, {"d", "c"}},
      {HistoryLimits{true, 500, uint64_t{1} << 30}, {"d", "c", "b", "a"}},
      {HistoryLimits{true, 500, 1}, {"d"}},  // too small for any: the newest stays
      {HistoryLimits{true, 1, 1}, {"d"}},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so entries kept under one set of limits cannot affect the
    // next.
    TempDir dir;
    CaptureHistory history(dir.File("history"));
    std::string error;
    for (const char* title : {"a", "b", "c", "d"})
      ASSERT_TRUE(history.Add(picture, Record(title), c.limits, error)) << error;
    EXPECT_EQ(Titles(history), c.kept) << c.limits.maxCount;
    // Counting the files shows that a dropped entry loses both of its files and that nothing
    // temporary stays behind: two kept entries mean exactly four files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(history.folder()), {}),
              static_cast<long>(c.kept.size() * 2));  // pictures and records
  }
}

TEST(CaptureHistoryTest, BoundsBySizeCountTheFilesBytes) {
  TempDir dir;
  CaptureHistory history(dir.File("history"));
  std::string error;
  const RgbBuffer picture = RandomPicture(64, 64, 4);
  ASSERT_TRUE(history.Add(picture, Record("a"), HistoryLimits{}, error));
  // Measures one entry instead of assuming a size, as the PNG's length depends on the encoder. The
  // later entries use the same picture and titles of the same length.
  const uint64_t one = history.List().front().bytes;
  // Room for two entries and a half: the third drops the first.
  const HistoryLimits limits{true, 500, one * 5 / 2};
  ASSERT_TRUE(history.Add(picture, Record("b"), limits, error));
  EXPECT_EQ(Titles(history).size(), 2u);
  // If an entry takes 1000 bytes, the limit is 2500: two entries take 2000 and fit, a third makes
  // 3000, and dropping the oldest brings it back to 2000.
  ASSERT_TRUE(history.Add(picture, Record("c"), limits, error));
  EXPECT_EQ(Titles(history), (std::vector<std::string>{"c", "b"}));
}

TEST(CaptureHistoryTest, ReplacesAPictureUnlessItsEntryIsGone) {
  TempDir dir;
  CaptureHistory history(dir.File("history"));
  std::string error;
  const std::optional<uint64_t> id =
      history.Add(RandomPicture(5, 5, 5), Record("a"), HistoryLimits{}, error);
  ASSERT_TRUE(id);
  const RgbBuffer marked = RandomPicture(6, 4, 6);
  // Replacing changes the pixels and the recorded size, here from 5 by 5 to 6 by 4, but keeps the
  // title.
  ASSERT_TRUE(history.Replace(*id, marked, error)) << error;
  // This is a copy, so its path can still be checked after the entry has been removed.
  const HistoryEntry entry = *history.Nth(1);
  EXPECT_EQ(PixelsOf(PngFileToRgb(entry.picturePath)), PixelsOf(marked));
  EXPECT_EQ(entry.record.width, 6);
  EXPECT_EQ(entry.record.title, "a");
  ASSERT_TRUE(history.Remove(*id, error));
  // A late replacement must fail and must not bring the picture back after the user removed the
  // entry.
  EXPECT_FALSE(history.Replace(*id, marked, error));
  EXPECT_TRUE(history.List().empty());
  EXPECT_FALSE(std::filesystem::exists(entry.picturePath));
}

TEST(CaptureHistoryTest, ClearsEverythingAndLeavesOrphansToTheNextAdd) {
  TempDir dir;
  CaptureHistory history(dir.File("history"));
  std::string error;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(history.Add(RandomPicture(2, 2, i), Record("x"), {}, error));
  // What a writer killed between picture and record leaves, and foreign files.
  WriteBytes(history.folder() + "/00000099.png", {1, 2, 3});
  // Named like a record, but its content does not parse, so List must pass over it.
  WriteBytes(history.folder() + "/00000007.rec", {'n', 'o'});
  WriteBytes(history.folder() + "/notes.txt", {'k'});
  // Pictures being encoded: by a killed run here, by this run, and by a run
  // on another machine sharing the folder (whose process number means nothing here).
  const pid_t ended = EndedProcess();
  // The temporary name carries the writer's process number and machine, which is what lets a later
  // Add tell abandoned files from those still in use.
  const std::string killed = history.folder() + "/" + TemporaryOf("incoming.png", ended);
  const std::string writing = history.folder() + "/" + TemporaryOf("incoming.png", ::getpid());
  const std::string elsewhere =
      history.folder() + "/" + TemporaryOf("incoming.png", ended, "other-machine");
  for (const std::string& path : {killed, writing, elsewhere}) WriteBytes(path, {1});
  EXPECT_EQ(history.List().size(), 3u);  // none counts as an entry
  // List only ignores the leftovers. This Add is what clears them away.
  ASSERT_TRUE(history.Add(RandomPicture(2, 2, 9), Record("y"), {}, error));
  EXPECT_FALSE(std::filesystem::exists(history.folder() + "/00000099.png"));
  EXPECT_FALSE(std::filesystem::exists(killed));   // its writer is gone
  EXPECT_TRUE(std::filesystem::exists(writing));   // its writer still runs
  EXPECT_TRUE(std::filesystem::exists(elsewhere));  // not this machine's to judge
  // The orphan 00000099.png is deleted by this same Add, yet its number still counts, so the new
  // entry gets 99 + 1 = 100.
  EXPECT_EQ(history.List().front().id, 100u);     // numbers only grow
  ASSERT_TRUE(history.Clear(error)) << error;
  EXPECT_TRUE(history.List().empty());
  // Clear removes the history's entries and not whatever else is in the folder.
  EXPECT_TRUE(std::filesystem::exists(history.folder() + "/notes.txt"));
  // Clearing a history that was never written succeeds and must not create its folder.
  CaptureHistory never(dir.File("never"));
  EXPECT_TRUE(never.Clear(error));
  EXPECT_FALSE(std::filesystem::exists(never.folder()));
}

TEST(CaptureHistoryTest, TwoProcessesAddingAtOnceKeepEveryCapture) {
  TempDir dir;
  const std::string folder = dir.File("history");
  constexpr int kEach = 20;
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on both paths, so it neither returns into the test, where it
    // would remove the shared folder, nor runs the parent's exit handlers.
    if (child == 0) {
      CaptureHistory history(folder);
      std::string error;
      for (int i = 0; i < kEach; ++i)
        if (!history.Add(RandomPicture(4, 4, static_cast<uint32_t>(p * 100 + i)),
                         Record(std::to_string(p) + "-" + std::to_string(i)), HistoryLimits{},
                         error))
          ::_exit(1);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status is meaningful only after a normal exit, hence WIFEXITED first. A child
    // reports a failed Add as status 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> titles = Titles(CaptureHistory(folder));
  // Titles run from 0-0 to 1-19, so a set of 40 shows that neither process overwrote the other's
  // entry. The default limit of 500 drops none of them.
  EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), size_t{2 * kEach});
}

TEST(CaptureHistoryTest, LimitsComeFromTheProfileWithSaneFloors) {
  MemoryProfile profile;
  // An empty profile gives the defaults: keeping is on, with 500 entries and 1 GiB.
  HistoryLimits defaults = HistoryLimits::FromProfile(profile);
  EXPECT_TRUE(defaults.keep);
  EXPECT_EQ(defaults.maxCount, 500u);
  EXPECT_EQ(defaults.maxBytes, uint64_t{1} << 30);
  profile.WriteProfileInt("History", "Keep", 0);
  // A count below 1 is raised to 1, so -3 becomes 1. Megabytes are turned into bytes by a shift of
  // 20, so 8 gives 8388608.
  profile.WriteProfileInt("History", "MaxCount", -3);
  profile.WriteProfileInt("History", "MaxMegabytes", 8);
  const HistoryLimits set = HistoryLimits::FromProfile(profile);
  EXPECT_FALSE(set.keep);
  EXPECT_EQ(set.maxCount, 1u);
  EXPECT_EQ(set.maxBytes, uint64_t{8} << 20);
}

TEST(CaptureHistoryTest, SearchesTitlesModesAndLocalTimes) {
  HistoryRecord r = Record("终端 — Bash Session");
  // The date is taken from the local time text, so the test holds in whatever time zone it runs.
  const std::string day = HistoryLocalTime(r.timeMs).substr(0, 10);
  // Each blank-separated word must be found, but the words may match different fields: the day
  // with bash succeeds, while bash window fails because this record's mode is region. Case and
  // outer blanks do not matter, and an empty query matches.
  const struct {
    std::string query;
    bool found;
  } cases[] = {
      {"", true},       {"bash", true},     {"BASH", true},        {"终端", true},
      {"region", true}, {day, true},        {day + " bash", true}, {"bash window", false},
      {"zsh", false},   {"  bash  ", true}, {"1999-01-01", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesHistorySearch(r, c.query), c.found) << c.query;
}

}  // namespace
}  // namespace quillon::test
