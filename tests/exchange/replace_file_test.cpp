// SPDX-License-Identifier: MIT
#include "exchange/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_support.h"

namespace quillon::test {
namespace {

// Tests ReplaceFileWith, which hands a callback a path to write and lets the callback's bool
// result decide whether the new bytes take the old file's place. The tests work in temporary
// directories and compare the target's bytes, its mode or the path the callback was given. FilesIn
// counts directory entries, so a temporary left beside the target shows as a count above 1.
size_t FilesIn(const TempDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

TEST(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("picture.bmp");
  WriteBytes(path, {1, 2, 3});
  EXPECT_FALSE(ReplaceFileWith(path, [](const std::string& file) {
    // The byte is written before failure is reported, so the test covers a write that had already
    // begun.
    WriteBytes(file, {9});
    return false;
  }));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(ReplaceFileTest, ASuccessfulWriteReplacesTheFileKeepingItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("picture.bmp");
  WriteBytes(path, {1, 2, 3});
  // 0640 differs from the usual 0644 and from mkstemp's 0600, so a mode that was not copied shows.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  EXPECT_TRUE(ReplaceFileWith(path, [&](const std::string& file) {
    EXPECT_NE(file, path);
    WriteBytes(file, {7, 8});
    return true;
  }));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{7, 8}));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(ReplaceFileTest, AReadOnlyFileIsWrittenInPlaceSoTheWriteFailsAsItWould) {
  // Root ignores the permission bits, so mode 0444 would not make the file read-only.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  TempDir dir;
  const std::string path = dir.File("locked.bmp");
  WriteBytes(path, {1});
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  std::string given;
  ReplaceFileWith(path, [&](const std::string& file) {
    given = file;
    return false;
  });
  EXPECT_EQ(given, path);
}

TEST(ReplaceFileTest, ASymbolicLinkIsFollowed) {
  TempDir dir;
  WriteBytes(dir.File("target.bmp"), {1});
  std::filesystem::create_symlink(dir.File("target.bmp"), dir.File("link.bmp"));
  EXPECT_TRUE(ReplaceFileWith(dir.File("link.bmp"), [](const std::string& file) {
    WriteBytes(file, {5});
    return true;
  }));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bmp")));
  EXPECT_EQ(ReadBytes(dir.File("target.bmp")), (std::vector<uint8_t>{5}));
}

}  // namespace
}  // namespace quillon::test
