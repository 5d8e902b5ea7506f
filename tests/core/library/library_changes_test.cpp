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
#include "support/test_support.h"

namespace quillon::test {
namespace {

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
  const LibraryEdit<SettingsPreset> edits[] = {
      {false, Named("a")}, {true, Named("d")}, {false, Named("gone")}};
  std::vector<SettingsPreset> written;
  ASSERT_FALSE(EditPresetsLibrary(path, path, known, edits, written));
  EXPECT_EQ(Names(written), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(NamesIn(path), Names(written));

  // With no file (removed meanwhile) the window's own list stands for it.
  std::filesystem::remove(path);
  ASSERT_FALSE(EditPresetsLibrary(path, path, known, edits, written));
  EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"b", "d"}));
}

TEST(LibraryChanges, TheSavedCopyIsReadOnceItExists) {
  TempDir dir;
  const std::string shipped = dir.File("shipped.lib");
  const std::string saved = dir.File("saved.lib");
  ASSERT_FALSE(SavePresetsLibrary(shipped, std::vector<SettingsPreset>{Named("shipped")}));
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
  const char* m_name;
};

TEST(LibraryChanges, ALockHeldElsewhereFailsTheChangeAfterTheTimeoutAndKeepsTheFile) {
  TempDir dir;
  const std::string path = dir.File("filters.lib");
  FilterPreset kept;
  kept.name = "kept";
  ASSERT_FALSE(SaveFiltersLibrary(path, std::vector<FilterPreset>{kept}));
  const std::vector<uint8_t> before = ReadBytes(path);
  const int holder = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  // The wait shortened to a second (the program waits 5 s).
  ScopedEnvironment shortWait("QUILLON_TEST_LOCK_TIMEOUT_MS", "1000");
  ASSERT_EQ(LibraryLockTimeout(), std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  bool changed = false;
  const auto error = ChangeFiltersLibrary(path, path, [&](FiltersLibraryLoad&) {
    changed = true;
    return true;
  });
  const auto waited = std::chrono::steady_clock::now() - start;
  close(holder);
  ASSERT_TRUE(error);
  EXPECT_FALSE(changed);
  EXPECT_EQ(error->rfind(library_texts::kSaveFailed + path + "\n", 0), 0u) << *error;
  EXPECT_NE(error->find("held by another program for more than 1 s"), std::string::npos) << *error;
  EXPECT_GE(waited, LibraryLockTimeout());
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(LibraryChanges, PipesDevicesAndHugeFilesAreRefusedUnread) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.lib");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = dir.File("huge.lib");
  {
    std::FILE* f = std::fopen(huge.c_str(), "wb");
    ASSERT_EQ(ftruncate(fileno(f), kMaxLibraryFileBytes + 1), 0);
    std::fclose(f);
  }
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {huge, library_texts::kTooLarge}};
  for (const auto& c : cases) {
    const PresetsLibraryLoad load = LoadPresetsLibrary(c.path);  // returns at once
    EXPECT_TRUE(load.opened && load.refused) << c.path;
    EXPECT_TRUE(load.presets.empty());
    EXPECT_EQ(load.message.rfind(library_texts::kNotRead + c.path + "\n", 0), 0u) << load.message;
    EXPECT_NE(load.message.find(c.reason), std::string::npos) << load.message;
    // An edit leaves such a file alone and says why.
    std::vector<SettingsPreset> written;
    const LibraryEdit<SettingsPreset> add[] = {{true, Named("x")}};
    EXPECT_EQ(EditPresetsLibrary(c.path, c.path, {}, add, written), load.message);
  }
  struct stat st {};
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(std::filesystem::file_size(huge), kMaxLibraryFileBytes + 1);
}

}  // namespace
}  // namespace quillon::test
