// SPDX-License-Identifier: MIT
// Changes of a library file under its lock, and files refused unread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "library/filters_library.h"
#include "library/library_texts.h"
#include "library/presets_library.h"
#include "support/as_user.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Exercises changes to a library file that other programs may alter, lock or make unreadable at
// the same time. Most tests save presets with short names, run a change or an edit through a
// callback or a list of edits, and compare the names read back with those expected. The others
// hold the file's lock, offer paths that cannot be read as a library, or take away the right to
// write to the folder, and check that the file comes through as it should.
SettingsPreset Named(const std::string& name, int border = 0) {
  SettingsPreset p;
  p.name = name;
  p.Border = border;
  return p;
}

std::vector<std::string> Names(const std::vector<SettingsPreset>& presets) {
  std::vector<std::string> names;
  for (const SettingsPreset& p : presets) names.push_back(p.name);
  return names;
}

// Drops the load's message and flags, so a file that is missing or refused shows up here as an
// empty list.
std::vector<std::string> NamesIn(const std::string& path) {
  return Names(LoadPresetsLibrary(path).presets);
}

TEST(LibraryChanges, AWindowsEditsAreReplayedOnWhatOthersWroteMeanwhile) {
  TempDir dir;
  const std::string path = dir.File("presets.lib");
  const std::vector<SettingsPreset> known = {Named("a"), Named("b")};
  ASSERT_FALSE(SavePresetsLibrary(path, known));
  // Another program adds "c" after the window read the file.
  ASSERT_FALSE(ChangePresetsLibrary(path, path, [](PresetsLibraryLoad& load) {
    load.presets.push_back(Named("c"));
    return true;
  }));
  // True adds the preset and false removes the one of that name. On the file's a, b, c this gives
  // b, c, d; removing "gone", which is not there, changes nothing and is no error.
  const LibraryEdit<SettingsPreset> edits[] = {
      {false, Named("a")}, {true, Named("d")}, {false, Named("gone")}};
  std::vector<SettingsPreset> written;
  ASSERT_FALSE(EditPresetsLibrary(path, path, known, edits, written));
  EXPECT_EQ(Names(written), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(NamesIn(path), Names(written));

  // With no file (removed meanwhile) the window's own list stands for it.
  std::filesystem::remove(path);
  // The edits now start from the known a, b and give b, d. The "c" is lost because only the
  // removed file held it.
  ASSERT_FALSE(EditPresetsLibrary(path, path, known, edits, written));
  EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"b", "d"}));
}

TEST(LibraryChanges, TheSavedCopyIsReadOnceItExists) {
  TempDir dir;
  const std::string shipped = dir.File("shipped.lib");
  const std::string saved = dir.File("saved.lib");
  ASSERT_FALSE(SavePresetsLibrary(shipped, std::vector<SettingsPreset>{Named("shipped")}));
  // The first path is read only while the second does not exist; the result goes to the second. So
  // the second call starts from shipped, one, and the shipped file keeps its single preset.
  auto add = [&](const char* name) {
    return ChangePresetsLibrary(shipped, saved, [&](PresetsLibraryLoad& load) {
      load.presets.push_back(Named(name));
      return true;
    });
  };
  ASSERT_FALSE(add("one"));
  ASSERT_FALSE(add("two"));
  EXPECT_EQ(NamesIn(saved), (std::vector<std::string>{"shipped", "one", "two"}));
  EXPECT_EQ(NamesIn(shipped), std::vector<std::string>{"shipped"});
}

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : m_name(name) {
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() { unsetenv(m_name); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* m_name;
};

TEST(LibraryChanges, ALockHeldElsewhereFailsTheChangeAfterTheTimeoutAndKeepsTheFile) {
  TempDir dir;
  const std::string path = dir.File("filters.lib");
  FilterPreset kept;
  kept.name = "kept";
  ASSERT_FALSE(SaveFiltersLibrary(path, std::vector<FilterPreset>{kept}));
  const std::vector<uint8_t> before = ReadBytes(path);
  // An flock lock belongs to the open file description, so this separate open conflicts with the
  // one made by the change even though both are in the same process.
  const int holder = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  // The wait shortened to a second (the program waits 5 s).
  ScopedEnvironment shortWait("QUILLON_TEST_LOCK_TIMEOUT_MS", "1000");
  // Makes sure the shortened wait is in force, since the error text and the waiting time below
  // depend on it.
  ASSERT_EQ(LibraryLockTimeout(), std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  bool changed = false;
  const auto error = ChangeFiltersLibrary(path, path, [&](FiltersLibraryLoad&) {
    changed = true;
    return true;
  });
  const auto waited = std::chrono::steady_clock::now() - start;
  // Closing the only descriptor of this open releases the lock.
  close(holder);
  ASSERT_TRUE(error);
  // The callback must not run without the lock, as it would work on a list that another program
  // may be changing.
  EXPECT_FALSE(changed);
  EXPECT_EQ(error->rfind(library_texts::kSaveFailed + path + "\n", 0), 0u) << *error;
  EXPECT_NE(error->find("held by another program for more than 1 s"), std::string::npos) << *error;
  EXPECT_GE(waited, LibraryLockTimeout());
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(LibraryChanges, UnreadableFilesFoldersPipesDevicesAndHugeFilesAreRefusedUnread) {
  TempDir dir;
  // Lets the other user reach the files, so each refusal comes from the file itself and not from
  // the folder.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const std::string fifo = dir.File("fifo.lib");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Readable by everyone, so the pipe is refused for its type and not for its permissions.
  ASSERT_EQ(chmod(fifo.c_str(), 0666), 0);
  const std::string huge = dir.File("huge.lib");
  {
    std::FILE* f = std::fopen(huge.c_str(), "wb");
    // Sets the size one byte above the limit without writing that much data.
    ASSERT_EQ(ftruncate(fileno(f), kMaxLibraryFileBytes + 1), 0);
    std::fclose(f);
  }
  const std::string folder = dir.File("folder.lib");
  std::filesystem::create_directory(folder);
  const std::string unreadable = dir.File("unreadable.lib");
  ASSERT_FALSE(SavePresetsLibrary(unreadable, std::vector<SettingsPreset>{Named("kept")}));
  ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);
  const std::vector<uint8_t> unreadableBytes = ReadBytes(unreadable);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {huge, library_texts::kTooLarge},
               {folder, "Is a directory"},
               {unreadable, "Permission denied"}};
  // As a user to whom permissions apply (root reads any file).
  const int failures = AsUser(geteuid() == 0 ? 1234 : geteuid(), [&] {
    int failed = 0;
    for (const auto& c : cases) {
      // A plain blocking open of the pipe would wait for a writer, and reading /dev/zero would
      // never reach an end, so the type has to be checked before any read.
      const PresetsLibraryLoad load = LoadPresetsLibrary(c.path);  // returns at once
      // A refused file still counts as opened, which tells it apart from a missing one, where
      // opened is false and there is no message.
      const bool said = load.opened && load.refused && load.presets.empty() &&
                        load.message.rfind(library_texts::kNotRead + c.path + "\n", 0) == 0 &&
                        load.message.find(c.reason) != std::string::npos;
      // An edit leaves such a file alone and says why.
      std::vector<SettingsPreset> written;
      const LibraryEdit<SettingsPreset> add[] = {{true, Named("x")}};
      // The known list is empty, so if a refused file were taken for a missing one, the edit would
      // replace it with "x" alone.
      const auto edit = EditPresetsLibrary(c.path, c.path, {}, add, written);
      if (!said || !edit || edit->find(c.reason) == std::string::npos) {
        std::fprintf(stderr, "%s: %s / %s\n", c.path.c_str(), load.message.c_str(),
                     edit.value_or("saved").c_str());
        ++failed;
      }
    }
    return failed;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ReadBytes(unreadable), unreadableBytes);
  struct stat st {};
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(std::filesystem::file_size(huge), kMaxLibraryFileBytes + 1);
}

TEST(LibraryChanges, AWritableLibraryInAFolderTheUserMayNotWriteSavesWithNothingBesideIt) {
  TempDir dir;
  const std::string path = dir.File("presets.lib");
  ASSERT_FALSE(SavePresetsLibrary(path, std::vector<SettingsPreset>{Named("one")}));
  const uid_t user = geteuid() == 0 ? 1234 : geteuid();
  ASSERT_EQ(chown(path.c_str(), user, user), 0);
  // Without write permission on the folder no temporary can be named in it or renamed over the
  // library, so the save has to write into the existing file.
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const int status = AsUser(user, [&] {
    std::vector<SettingsPreset> written;
    const LibraryEdit<SettingsPreset> add[] = {{true, Named("two")}};
    const auto error = EditPresetsLibrary(path, path, {}, add, written);
    if (error) std::fprintf(stderr, "%s\n", error->c_str());
    return error ? 1 : 0;
  });
  // Gives the write permission back, which a user other than root needs to delete the folder's
  // contents.
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"one", "two"}));
  // The library is the only entry, so neither a lock file nor a temporary stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace quillon::test
