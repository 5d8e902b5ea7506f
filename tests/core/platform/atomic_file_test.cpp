// SPDX-License-Identifier: MIT
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

size_t FilesIn(const TempDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 0777;
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("picture.bmp");
  WriteBytes(path, {1, 2, 3});
  const auto failure = ReplaceFileWith(path, [](const std::string& file) {
    WriteBytes(file, {9});
    return false;
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "");
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(AtomicFileTest, ASuccessfulWriteReplacesTheFileKeepingItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("picture.bmp");
  WriteBytes(path, {1, 2, 3});
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  EXPECT_FALSE(ReplaceFileWith(path, [&](const std::string& file) {
    EXPECT_NE(file, path);
    WriteBytes(file, {7, 8});
    return true;
  }));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(FilesIn(dir), 1u);

  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  EXPECT_FALSE(WriteFileAtomically(path, std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(ModeOf(path), 0604u);
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(AtomicFileTest, AReadOnlyFileIsWrittenInPlaceSoTheWriteFailsAsItWould) {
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

  const auto reason = WriteFileAtomically(path, std::vector<uint8_t>{2});
  ASSERT_TRUE(reason);
  EXPECT_FALSE(reason->empty());
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1}));
}

TEST(AtomicFileTest, ASymbolicLinkIsFollowed) {
  TempDir dir;
  WriteBytes(dir.File("target.bmp"), {1});
  std::filesystem::create_symlink(dir.File("target.bmp"), dir.File("link.bmp"));
  EXPECT_FALSE(ReplaceFileWith(dir.File("link.bmp"), [](const std::string& file) {
    WriteBytes(file, {5});
    return true;
  }));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bmp")));
  EXPECT_EQ(ReadBytes(dir.File("target.bmp")), (std::vector<uint8_t>{5}));
}

TEST(AtomicFileTest, AFullDiskGivesTheReasonAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("presets.lib");
  WriteBytes(path, {1, 2, 3});
  std::optional<std::string> reason;
  {
    FileSizeLimit full(4);
    reason = WriteFileAtomically(path, std::vector<uint8_t>(64, 7));
  }
  ASSERT_TRUE(reason);
  EXPECT_FALSE(reason->empty());
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FilesIn(dir), 1u);

  EXPECT_TRUE(WriteFileAtomically(dir.File("missing/presets.lib"), std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace quillon::test
