// SPDX-License-Identifier: MIT
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include "support/as_user.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Checks how a file is replaced as a whole or left as it was, through calls that hand a callback
// the path to write or take the bytes directly. The tests set up a file, link, pipe or folder, run
// a write that succeeds or fails, and then look at the content, the mode and the names left in the
// folder. An empty optional means success and a string means failure. Some cases run as another
// user, because root is not held back by file permissions.
size_t FilesIn(const TempDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

// Sorted, because a directory iterator gives entries in no fixed order and the tests compare whole
// lists.
std::vector<std::string> NamesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether this file system makes unnamed temporaries (the tests also run with
// a library that refuses them, as some file systems do).
bool UnnamedTemporaries(const TempDir& dir) {
  // O_TMPFILE creates a file with no name in the folder, so closing the descriptor is enough to
  // remove it.
  const int fd = open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Follows links, so it also works on a /proc/self/fd path and reports the open file behind it. The
// mask leaves the permission bits without the file type.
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
  // The callback reported the failure itself, so there is a failure but no reason text: an empty
  // string and not nullopt.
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
    // The callback must get some other path than the target, or a failure halfway would already
    // have damaged the old file.
    EXPECT_NE(file, path);
    WriteBytes(file, {7, 8});
    return true;
  }));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(FilesIn(dir), 1u);

  // A second unusual mode for the other function, so that the result cannot be mistaken for a mode
  // left by the first write or by the umask.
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
  // A rename needs rights on the folder only and would replace even a file marked read-only.
  // Handing out the path itself lets the file's own mode stop the write.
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
  // Renaming over the link would leave target.bmp unchanged and destroy the link; both are checked
  // below.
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
    // With 64 bytes to write and a limit of 4, the failure comes during the write and not when the
    // file is opened.
    FileSizeLimit full(4);
    reason = WriteFileAtomically(path, std::vector<uint8_t>(64, 7));
  }
  ASSERT_TRUE(reason);
  // Here the function does the writing itself, so it has to say what went wrong, unlike after a
  // failed callback.
  EXPECT_FALSE(reason->empty());
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FilesIn(dir), 1u);

  EXPECT_TRUE(WriteFileAtomically(dir.File("missing/presets.lib"), std::vector<uint8_t>{1}));
}

TEST(AtomicFileTest, TheTemporaryIsReachedOnlyThroughItsDescriptorAndNeverWiderThanTheFile) {
  TempDir dir;
  const std::string path = dir.File("secret.lib");
  WriteBytes(path, {1});
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  // Decides which of two outcomes is right further down, as not every file system supports unnamed
  // files.
  const bool unnamed = UnnamedTemporaries(dir);
  EXPECT_FALSE(ReplaceFileWith(path, [&](const std::string& file) {
    // The path leads to an already open descriptor, so what is written does not depend on a name
    // in the folder that could be exchanged meanwhile.
    EXPECT_EQ(file.rfind("/proc/self/fd/", 0), 0u) << file;
    // The target is 0600, so the new content must not be open to group or others even while it is
    // being written.
    EXPECT_EQ(ModeOf(file) & 077, 0u);
    // Unnamed, nothing new shows in the folder; otherwise one hidden name of ours.
    const std::vector<std::string> names = NamesIn(dir);
    if (unnamed) {
      EXPECT_EQ(names, std::vector<std::string>{"secret.lib"});
    } else {
      EXPECT_EQ(names.size(), 2u);
      // The dot sorts before the "s" of secret.lib, so the temporary is the first of the two
      // names.
      EXPECT_EQ(names[0].rfind(".secret.lib.quillon-", 0), 0u) << names[0];
    }
    WriteBytes(file, {2, 3});
    return true;
  }));
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"secret.lib"});
}

TEST(AtomicFileTest, ANewFileHasTheModeAskedForLessTheUmaskFromTheStart) {
  struct Case {
    mode_t asked, umask, expected;
  };
  // The umask's bits are taken out of the mode asked for: 0666 without 027 is 0640. The other two
  // lose nothing, since 0600 and 0640 have none of the bits in 022 and 002.
  for (const Case c : {Case{0666, 027, 0640}, Case{0600, 022, 0600}, Case{0640, 002, 0640}}) {
    SCOPED_TRACE(c.asked);
    TempDir dir;
    // The umask belongs to the whole process, so the old one is kept and put back as soon as both
    // files are written.
    const mode_t mask = umask(c.umask);
    EXPECT_FALSE(ReplaceFileWith(
        dir.File("new.png"),
        [&](const std::string& file) {
          // Checked inside the callback, because a mode corrected only after the write would leave
          // the file open too widely for a while.
          EXPECT_EQ(ModeOf(file), c.expected);
          WriteBytes(file, {1});
          return true;
        },
        FileSync::kWhenReplacing, c.asked));
    EXPECT_FALSE(WriteFileAtomically(dir.File("new.rec"), std::vector<uint8_t>{2},
                                     FileSync::kWhenReplacing, c.asked));
    umask(mask);
    EXPECT_EQ(ModeOf(dir.File("new.png")), c.expected);
    EXPECT_EQ(ModeOf(dir.File("new.rec")), c.expected);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"new.png", "new.rec"}));
    // A replaced file keeps its own mode, whatever a new one would get.
    ASSERT_EQ(chmod(dir.File("new.rec").c_str(), 0604), 0);
    EXPECT_FALSE(WriteFileAtomically(dir.File("new.rec"), std::vector<uint8_t>{3},
                                     FileSync::kWhenReplacing, c.asked));
    EXPECT_EQ(ModeOf(dir.File("new.rec")), 0604u);
  }
}

TEST(AtomicFileTest, PipesAndDevicesAreWrittenInPlace) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread. Without launch::async it might not start before get(), and the write above that
  // would wait forever.
  auto reader = std::async(std::launch::async, [&] {
    std::ifstream in(fifo, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  });
  EXPECT_FALSE(WriteFileAtomically(fifo, std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(reader.get(), (std::vector<uint8_t>{4, 5, 6}));
  struct stat st {};
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  // Still a pipe: a rename would have put a regular file in its place, and the reader would have
  // received nothing.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  std::string given;
  EXPECT_FALSE(ReplaceFileWith("/dev/null", [&](const std::string& file) {
    given = file;
    return true;
  }));
  // A device gets its own path as well, since replacing it would turn the device into an ordinary
  // file.
  EXPECT_EQ(given, "/dev/null");
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"pipe"});
}

TEST(AtomicFileTest, ADanglingLinkIsWrittenThroughToTheFileItNames) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  // link.png -> sub/middle.png -> missing.png (relative to sub/)
  std::filesystem::create_symlink("missing.png", dir.File("sub/middle.png"));
  std::filesystem::create_symlink("sub/middle.png", dir.File("link.png"));
  EXPECT_FALSE(WriteFileAtomically(dir.File("link.png"), std::vector<uint8_t>{8}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.png")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("sub/middle.png")));
  EXPECT_EQ(ReadBytes(dir.File("sub/missing.png")), std::vector<uint8_t>{8});
  // Written again, it is now replaced through the live links.
  EXPECT_FALSE(WriteFileAtomically(dir.File("link.png"), std::vector<uint8_t>{9}));
  EXPECT_EQ(ReadBytes(dir.File("sub/missing.png")), std::vector<uint8_t>{9});
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"link.png", "sub"}));
}

TEST(AtomicFileTest, TemporariesOfEndedRunsAreRemovedOthersKept) {
  TempDir dir;
  const std::string path = dir.File("shot.png");
  WriteBytes(path, {1});
  // Four leftovers, of which only the first may go. The second belongs to the parent process,
  // which is still running; the third also names an ended process but carries the mark
  // "elsewhere"; the fourth merely looks like a temporary.
  const std::string stale = TemporaryOf("shot.png", EndedProcess());
  const std::string running = TemporaryOf("other.png", getppid());
  const std::string foreign = TemporaryOf("shot.png", EndedProcess(), "elsewhere");
  const std::string user = "shot.png.part1-0";
  for (const std::string& name : {stale, running, foreign, user}) WriteBytes(dir.File(name), {0});
  // An ordinary save to the same folder is what triggers the removal.
  EXPECT_FALSE(WriteFileAtomically(path, std::vector<uint8_t>{2}));
  EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{2});
  std::vector<std::string> kept = {running, foreign, user, "shot.png"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(NamesIn(dir), kept);
}

TEST(AtomicFileTest, OnlyLinksOfTheUserOrRootAreFollowedAndNoneAnotherUserPlantedInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "making other users' links needs root";
  constexpr uid_t kUser = 1234, kOther = 65534;
  // A link is followed in the cases where the writer owns it, or where root owns it and the shared
  // folder too. Root as the writer gets no exception: another user's link is refused to it as
  // well.
  const struct Case {
    const char* what;
    uid_t writer, linkOwner, folderOwner;
    bool sharedFolder;  // sticky and writable by all, as /tmp
    bool dangling;
    bool followed;
  } cases[] = {
      {"another user's link in /tmp", kUser, kOther, 0, true, false, false},
      {"another user's link in /tmp, written by root", 0, kOther, 0, true, false, false},
      {"another user's dangling link in /tmp", kUser, kOther, 0, true, true, false},
      {"another user's link in their own folder", kUser, kOther, kOther, false, false, false},
      {"the user's own link in /tmp", kUser, kUser, 0, true, false, true},
      {"root's link in root's /tmp", kUser, 0, 0, true, false, true},
      {"root's link in another user's shared folder", kUser, 0, kOther, true, false, false},
      {"root's own link in another user's shared folder", 0, 0, kOther, true, false, true},
      {"the user's own dangling link", kUser, kUser, kUser, false, true, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string victims = dir.File("home");
    std::filesystem::create_directory(victims);
    // The victim's folder belongs to the user, so the write would succeed if the link were
    // followed, and a refusal can only come from the check of the link.
    ASSERT_EQ(chown(victims.c_str(), kUser, kUser), 0);
    const std::string victim = victims + "/work.png";
    if (!c.dangling) {
      WriteBytes(victim, {1, 2, 3});
      ASSERT_EQ(chown(victim.c_str(), kUser, kUser), 0);
    }
    const std::string shared = dir.File("shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.sharedFolder ? 01777 : 0755), 0);
    const std::string link = shared + "/shot.png";
    std::filesystem::create_symlink(victim, link);
    // lchown changes the link itself; chown would follow it to the victim, or fail where the link
    // dangles.
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    const int status = AsUser(c.writer, [&] {
      const auto failure = WriteFileAtomically(link, std::vector<uint8_t>{9});
      if (!failure) return 0;
      // 0 means written, 1 refused with the message about the link's target, and 2 failed for some
      // other reason, so an unrelated error cannot pass for a refusal.
      return failure->find("程序不会写入它指向的文件") != std::string::npos ? 1 : 2;
    });
    EXPECT_EQ(status, c.followed ? 0 : 1) << c.what;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.what;
    if (c.followed) {
      EXPECT_EQ(ReadBytes(victim), std::vector<uint8_t>{9}) << c.what;
    } else if (c.dangling) {
      // Refusing a dangling link also means that the file it names is not created.
      EXPECT_FALSE(std::filesystem::exists(victim)) << c.what;
    } else {
      EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{1, 2, 3})) << c.what;
      struct stat st {};
      ASSERT_EQ(stat(victim.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kUser) << c.what;
    }
  }
}

TEST(AtomicFileTest, AFileWithSeveralHardLinksIsReplacedUnderTheNameGivenOnly) {
  TempDir dir;
  const std::string path = dir.File("shot.png");
  const std::string other = dir.File("copy.png");
  WriteBytes(path, {1});
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  // The name shot.png moves to a new file while copy.png keeps the old one with its byte 1.
  // Writing in place would have changed both, and the link count would still be 2.
  EXPECT_FALSE(WriteFileAtomically(path, std::vector<uint8_t>{2}));
  EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{2});
  EXPECT_EQ(ReadBytes(other), std::vector<uint8_t>{1});
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

// Puts a plus before the last dot: a.png becomes a+.png, then a++.png. The name must contain a
// dot, as the second substr throws without one.
std::string NextOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + "+" + name.substr(dot);
}

TEST(AtomicFileTest, ANewFileTakesTheFirstNameNothingHasAndNeverReplacesOne) {
  TempDir dir;
  WriteBytes(dir.File("a.png"), {1});
  // A dangling link takes up its name too, although a test that follows links would report that
  // nothing is there.
  std::filesystem::create_symlink(dir.File("missing.png"), dir.File("a+.png"));
  std::filesystem::create_directory(dir.File("a++.png"));
  std::string path = dir.File("a.png");
  EXPECT_FALSE(CreateNewFileWith(path, NextOf, [&](const std::string& file) {
    // Another process takes the next free name while this one writes.
    WriteBytes(dir.File("a+++.png"), {7});
    WriteBytes(file, {5});
    return true;
  }));
  // The path is passed by reference and holds the name finally used.
  EXPECT_EQ(path, dir.File("a++++.png"));
  EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{5});
  EXPECT_EQ(ReadBytes(dir.File("a.png")), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadBytes(dir.File("a+++.png")), std::vector<uint8_t>{7});
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.png")));
  // The plus sorts before the dot, so the name with the most pluses comes first.
  EXPECT_EQ(NamesIn(dir),
            (std::vector<std::string>{"a++++.png", "a+++.png", "a++.png", "a+.png", "a.png"}));

  // A failed write leaves nothing under any name.
  std::string failed = dir.File("b.png");
  EXPECT_EQ(CreateNewFileWith(failed, NextOf, [](const std::string&) { return false; }),
            std::string());
  EXPECT_EQ(NamesIn(dir).size(), 5u);
}

TEST(AtomicFileTest, ANewFileInAFolderTheUserMayNotWriteFailsWithTheReason) {
  TempDir dir;
  WriteBytes(dir.File("a.png"), {1});
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  auto attempt = [&] {
    std::string path = dir.File("a.png");
    // The first name is taken and the folder accepts no new one. Lack of permission has to end the
    // search, because no further name from NextOf could succeed either.
    const auto failure = CreateNewFileWith(path, NextOf, [](const std::string&) { return true; });
    return failure && failure->find("Permission denied") != std::string::npos ? 0 : 1;
  };
  // Root writes into any folder: the check runs as another user then.
  EXPECT_EQ(geteuid() == 0 ? AsUser(1234, attempt) : attempt(), 0);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"a.png"});
}

}  // namespace
}  // namespace quillon::test
