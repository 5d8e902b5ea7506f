// SPDX-License-Identifier: MIT
// A path splits where the system resolves it: a bare name lives in ".", a
// file at the top in "/", so a lock or a temporary beside it lands there too.
#include "platform/path_parts.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(PathPartsTest, APathSplitsIntoTheFolderTheSystemResolvesAndTheName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"/home/u/snap1.bmp", "/home/u", "snap1.bmp"},
      {"snap1.bmp", ".", "snap1.bmp"},
      {"/snap1.bmp", "/", "snap1.bmp"},
      {"a/b/", "a/b", ""},
      {"./x", ".", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace quillon
