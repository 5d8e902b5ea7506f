// SPDX-License-Identifier: MIT
#include "platform/handed_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"

namespace quillon::test {
namespace {

// Checks that TakeHandedFile reads a file into memory and removes it from disk, and that a refusal
// brings an error, no bytes and an untouched path. Each test writes its input into a TempDir of
// its own and allows at most 100 bytes.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Text(const HandedFile& file) {
  return std::string(file.bytes.begin(), file.bytes.end());
}

TEST(HandedFileTest, ReadsTheFileAndRemovesIt) {
  TempDir dir;
  const std::string path = dir.File("out.png");
  Write(path, "picture");
  const HandedFile file = TakeHandedFile(path, 100);
  ASSERT_TRUE(file.ok()) << file.error;
  EXPECT_EQ(Text(file), "picture");
  EXPECT_TRUE(file.removed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(HandedFileTest, RefusesWhatIsNotAPlainFileOfItsOwnAndTouchesNothing) {
  TempDir dir;
  const std::string target = dir.File("secret.txt");
  Write(target, "not a picture");
  const std::string link = dir.File("link.png");
  // The target is a small regular file that would pass by itself, so the refusal has to come from
  // the link.
  std::filesystem::create_symlink(target, link);
  const std::string fifo = dir.File("fifo.png");
  // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
  // such an open would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.File("big.png");
  // One byte over the limit of 100.
  Write(big, std::string(101, 'x'));
  for (const std::string& path : {link, fifo, big, dir.File("missing.png")}) {
    const HandedFile file = TakeHandedFile(path, 100);
    EXPECT_FALSE(file.ok()) << path;
    EXPECT_TRUE(file.bytes.empty()) << path;
    EXPECT_NE(file.error.find(path), std::string::npos) << file.error;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::exists(fifo));
  EXPECT_TRUE(std::filesystem::exists(big));
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST(HandedFileTest, RefusesAnotherUsersFileAtTheSamePath) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  const std::string path = dir.File("out.png");
  Write(path, "someone else's picture");
  // Root can read the file whoever owns it, so the refusal must come from a check of the owner,
  // not from a failed open.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  const HandedFile file = TakeHandedFile(path, 100);
  EXPECT_FALSE(file.ok());
  EXPECT_NE(file.error.find("another user"), std::string::npos) << file.error;
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quillon::test
