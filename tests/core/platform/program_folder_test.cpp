// SPDX-License-Identifier: MIT
// Where a portable and an installed program find what they ship and keep the
// user's files.
#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "support/test_support.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Folders made under a fresh root, and XDG data directories inside it.
class Tree {
 public:
  std::string Make(const std::string& relative) const {
    fs::create_directories(root.path() / relative);
    return File(relative);
  }
  std::string File(const std::string& relative) const { return root.File(relative); }
  // The data home is only named here, not created; a case that needs it on disk has to Make it.
  XdgDataDirectories Xdg(std::vector<std::string> dirs = {}) const {
    return {File("home/.local/share"), std::move(dirs)};
  }

 private:
  test::TempDir root;
};

// gtest builds a new fixture for each test, so each starts with a tree of its own.
class ProgramPlacesTest : public ::testing::Test {
 protected:
  std::string Make(const std::string& relative) { return tree.Make(relative); }
  XdgDataDirectories Xdg() { return tree.Xdg(); }
  Tree tree;
};

// Either marker is enough alone: build/bin has only the Accents folder, unpacked only an empty
// file called portable.
TEST_F(ProgramPlacesTest, AnAccentsFolderOrAPortableFileBesideTheExecutableMakesItPortable) {
  const std::string build = Make("build/bin");
  Make("build/bin/Accents");
  const std::string unpacked = Make("unpacked");
  test::WriteBytes(unpacked + "/portable", {});
  for (const std::string& folder : {build, unpacked}) {
    const ProgramPlaces places = FindProgramPlaces(folder, "../share/quillon", Xdg());
    EXPECT_TRUE(places.portable) << folder;
    EXPECT_EQ(places.shippedFolder, folder);
    EXPECT_EQ(places.userFolder, folder);  // writable, so everything stays beside it
    // Shipped and user folder are the same here, so the path is listed once, not twice. It is
    // listed for unpacked too, where no Accents folder was made.
    EXPECT_EQ(AccentFolders(places), std::vector<std::string>{folder + "/Accents"});
    EXPECT_EQ(AutoSaveFolder(places, "/home/u/Pictures"), folder);
  }
}

TEST_F(ProgramPlacesTest, AReadOnlyPortableCopyWritesToThePerUserDataFolder) {
  // Root passes over permission bits, so the folder below would still count as writable.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const std::string folder = Make("medium");
  Make("medium/Accents");
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  const ProgramPlaces places = FindProgramPlaces(folder, "../share/quillon", Xdg());
  // Write permission comes back before the checks, so the folder is ordinary again even if one
  // fails. The places were worked out while it was read-only.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(places.portable);
  EXPECT_EQ(places.shippedFolder, folder);
  EXPECT_EQ(places.userFolder, tree.File("home/.local/share/Quillon"));
  // The order matters: the user's accents come before the shipped ones.
  EXPECT_EQ(AccentFolders(places),
            (std::vector<std::string>{places.userFolder + "/Accents", folder + "/Accents"}));
  EXPECT_EQ(AutoSaveFolder(places, "/home/u/Pictures"), "/home/u/Pictures");
}

// The search goes from the folder relative to the executable to the XDG data home, then through
// the data directories in order. If none exists, the first of these is still returned, so
// shippedFolder may name a folder that is not there.
TEST(ProgramPlacesInstalledTest,
     AnInstalledProgramFindsItsDataBesideItsPrefixFirstThenAlongXdgDataDirs) {
  struct Case {
    const char* what;
    std::vector<const char*> dataFolders;  // made under the root
    const char* expected;                  // relative to the root
  };
  const Case cases[] = {
      {"own prefix", {"usr/share/quillon", "other/share/quillon"}, "usr/share/quillon"},
      {"second XDG dir", {"b/share/quillon"}, "b/share/quillon"},
      {"XDG data home",
       {"home/.local/share/quillon", "b/share/quillon"},
       "home/.local/share/quillon"},
      {"nowhere: the own prefix's", {}, "usr/share/quillon"},
  };
  for (const Case& c : cases) {
    // A fresh root for each case, so folders made for one cannot be found by the next.
    const Tree t;
    const std::string bin = t.Make("usr/bin");
    for (const char* data : c.dataFolders) t.Make(data);
    // a/share is never created, so the "second XDG dir" case shows that a missing folder is
    // skipped.
    const ProgramPlaces places =
        FindProgramPlaces(bin, "../share/quillon", t.Xdg({t.File("a/share"), t.File("b/share")}));
    EXPECT_FALSE(places.portable) << c.what;
    // The comparison is of plain text: usr/bin joined with ../share/quillon has to come back as
    // usr/share/quillon, with no dots left in it.
    EXPECT_EQ(places.shippedFolder, t.File(c.expected)) << c.what;
    // The user's folder is spelled Quillon and the shipped one quillon, so under the same data
    // home they are two folders on a case-sensitive file system.
    EXPECT_EQ(places.userFolder, t.File("home/.local/share/Quillon")) << c.what;
    EXPECT_EQ(AccentFolders(places), (std::vector<std::string>{places.userFolder + "/Accents",
                                                               places.shippedFolder + "/Accents"}))
        << c.what;
    EXPECT_EQ(AutoSaveFolder(places, "/home/u/Pictures"), "/home/u/Pictures") << c.what;
  }
}

TEST(XdgDataDirectoriesTest, ReadsTheEnvironmentAndIgnoresRelativeOrEmptyValues) {
  struct Case {
    std::optional<const char*> dataHome, dataDirs;
    std::string expectedHome;
    std::vector<std::string> expectedDirs;
  };
  const std::vector<std::string> defaults{"/usr/local/share", "/usr/share"};
  // In the last case "rel::/c:" splits into rel, an empty entry, /c and another empty one, and
  // only /c is absolute. The defaults step in when the variable is unset or empty.
  const Case cases[] = {
      {"/x/data", "/a:/b", "/x/data", {"/a", "/b"}},
      {std::nullopt, std::nullopt, "/home/u/.local/share", defaults},
      {"", "", "/home/u/.local/share", defaults},
      {"relative", "rel::/c:", "/home/u/.local/share", {"/c"}},
  };
  // The fallback data home is built from HOME, so it needs a known value first.
  setenv("HOME", "/home/u", 1);
  for (const Case& c : cases) {
    if (c.dataHome)
      setenv("XDG_DATA_HOME", *c.dataHome, 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (c.dataDirs)
      setenv("XDG_DATA_DIRS", *c.dataDirs, 1);
    else
      unsetenv("XDG_DATA_DIRS");
    const XdgDataDirectories xdg = XdgDataDirectories::FromEnvironment();
    EXPECT_EQ(xdg.dataHome, c.expectedHome);
    EXPECT_EQ(xdg.dataDirs, c.expectedDirs);
  }
}

}  // namespace
}  // namespace quillon
