// SPDX-License-Identifier: MIT
#include "library/library_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "codecs/file_handle.h"
#include "library/library_texts.h"
#include "platform/atomic_file.h"
#include "platform/path_parts.h"
#include "platform/program_folder.h"

namespace quillon {

namespace {

// Locates, reads, locks and replaces library files as plain bytes, leaving the records in them to
// the callers. A read yields the bytes, or nothing and a message that stays empty when the file
// does not exist. A change takes the lock with LockLibraryFile and must keep the returned object
// alive until WriteLockedLibraryFile is done; SaveLibraryFile does both steps. Failures to read,
// lock or write come back as text with the path and, on the next line, the reason.
std::string SaveFailedMessage(const std::string& path, const std::string& reason) {
  return std::string(library_texts::kSaveFailed) + path + "\n" + reason;
}

std::string NotReadMessage(const std::string& path, const std::string& reason) {
  return std::string(library_texts::kNotRead) + path + "\n" + reason;
}

}  // namespace

std::string LibraryFileReadPath(const std::string& fileName) {
  const ProgramPlaces places = CurrentProgramPlaces();
  const std::string own = places.userFolder + "/" + fileName;
  const std::string shipped = places.shippedFolder + "/" + fileName;
  std::error_code ec;
  // When neither copy exists the user's path is returned, and reading it then reports a first run.
  // The error_code overload makes a failed check count as absent instead of throwing.
  if (!std::filesystem::exists(own, ec) && std::filesystem::exists(shipped, ec)) return shipped;
  return own;
}

std::string LibraryFileSavePath(const std::string& fileName) {
  return CurrentProgramPlaces().userFolder + "/" + fileName;
}

std::optional<std::vector<uint8_t>> ReadLibraryFile(const std::string& path, std::string& message) {
  message.clear();
  const int fd = OpenRegularFileToRead(path);
  if (fd < 0) {
    // Only a file that is not there is a first run; a file the user may not
    // read, a folder or a device in its place is said, never taken as empty.
    if (errno != ENOENT) message = NotReadMessage(path, FileErrorText(errno));
    return std::nullopt;
  }
  // Closes the descriptor on every return below; the messages are built from errno before this
  // runs.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    message = NotReadMessage(path, FileErrorText(errno));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  // One byte more than the largest file tells a file that grew past it.
  bytes.resize(std::min(static_cast<size_t>(st.st_size), kMaxLibraryFileBytes) + 1);
  size_t got = 0;
  // A read may return fewer bytes than asked for, so it repeats until the end of the file or a
  // full buffer. For a 100-byte file the buffer has 101 bytes, and the spare one lets a last read
  // return 0.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      message = NotReadMessage(path, FileErrorText(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // The buffer never exceeds the limit plus one byte, so a larger file is noticed without being
  // read whole.
  if (got > kMaxLibraryFileBytes) {
    message = NotReadMessage(path, library_texts::kTooLarge);
    return std::nullopt;
  }
  // Drops the spare byte, and the unread tail when the file shrank after fstat.
  bytes.resize(got);
  return bytes;
}

std::chrono::milliseconds LibraryLockTimeout() {
  const std::chrono::milliseconds full = kLibraryLockTimeout;
  const char* test = std::getenv("QUILLON_TEST_LOCK_TIMEOUT_MS");
  if (!test) return full;
  char* end = nullptr;
  const long long ms = std::strtoll(test, &end, 10);
  // The variable can only shorten the wait: "200" gives 200 ms, while an empty value, "200x", "-1"
  // or "5000" leaves the full 5000 ms. Numbers too large for strtoll are clamped and fail the
  // range check too.
  if (end == test || *end != '\0' || ms < 0 || ms >= full.count()) return full;
  return std::chrono::milliseconds(ms);
}

std::optional<FileLock> LockLibraryFile(const std::string& path, std::string& message) {
  // The user's data folder is made by the first change, never by reading.
  if (FolderOf(path) == CurrentProgramPlaces().userFolder) CreateFolderForWriting(FolderOf(path));
  std::string reason;
  std::optional<FileLock> lock = FileLock::Acquire(path, LibraryLockTimeout(), reason);
  // The message is set only on failure, so callers test the returned lock, not the text.
  if (!lock) message = SaveFailedMessage(path, reason);
  return lock;
}

std::optional<std::string> WriteLockedLibraryFile(const std::string& path,
                                                  std::span<const uint8_t> bytes) {
  auto reason = WriteFileAtomically(path, bytes, FileSync::kAlways);
  if (!reason) return std::nullopt;
  return SaveFailedMessage(path, *reason);
}

std::optional<std::string> SaveLibraryFile(const std::string& path,
                                           std::span<const uint8_t> bytes) {
  std::string message;
  // Held until the function returns, so the replacement is finished before another change can get
  // the lock.
  const std::optional<FileLock> lock = LockLibraryFile(path, message);
  if (!lock) return message;
  return WriteLockedLibraryFile(path, bytes);
}

std::string DamagedLibraryMessage(const std::string& path, size_t kept) {
  return std::string(library_texts::kDamagedBefore) + std::to_string(kept) +
         library_texts::kDamagedAfter + path;
}

}  // namespace quillon
