// SPDX-License-Identifier: MIT
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "platform/path_parts.h"
#include "platform/platform_texts.h"

namespace quillon {

namespace {

// A named temporary is ".<name>.quillon-<host>-<pid>-<random>" beside its
// target: hidden, and telling which run on which machine made it.
constexpr const char* kTemporaryTag = ".quillon-";
constexpr size_t kRandomLength = 6;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 16;
// How many taken names a new file passes over before giving up.
constexpr int kMaxNewFileNames = 100000;

std::string Reason(int error) { return std::strerror(error); }

// Why the program will not write through the symbolic link `link` (lstat
// `st`), or nothing when it may: the link must be the user's or root's, and in
// a sticky folder writable by all (/tmp) it must be the user's or belong to the
// folder's owner, as the kernel's protected_symlinks rule has it. Kept here
// too, so a system that switched that rule off still does not let one user
// aim another user's writes.
std::optional<std::string> RefusedLink(const std::string& link, const struct stat& st) {
  const uid_t me = ::geteuid();
  if (st.st_uid != me && st.st_uid != 0)
    return platform_texts::kLinkOfAnotherUser + std::to_string(st.st_uid) +
           platform_texts::kLinkOfAnotherUserEnd;
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return Reason(errno);
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  if (shared && st.st_uid != me && st.st_uid != folder.st_uid)
    return std::string(platform_texts::kLinkInSharedFolder);
  return std::nullopt;
}

// Where a chain of symbolic links starting at `path` ends: the first name that
// is no link (an existing file or a missing one), or the reason one of its
// links may not be written through. Links the kernel makes under /proc name
// open files rather than paths; the chain stops at them.
struct LinkChain {
  std::string end;
  std::optional<std::string> refused;
};

LinkChain FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (path.rfind("/proc/", 0) == 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return {path, std::nullopt};
    if (auto refused = RefusedLink(path, st)) return {path, refused};
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0) return {path, std::nullopt};
    const std::string next(buffer.data(), static_cast<size_t>(n));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  return {path, std::string(platform_texts::kLinkLoop)};
}

// This machine's name as it goes into a temporary's name (a shared folder may
// hold temporaries of runs on other machines, whose process ids mean nothing here).
std::string HostTag() {
  std::array<char, 256> host{};
  std::string tag;
  if (::gethostname(host.data(), host.size() - 1) == 0)
    for (const char* c = host.data(); *c != '\0' && tag.size() < 64; ++c)
      tag += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' ? *c : '_';
  return tag.empty() ? "host" : tag;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& target) {
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof kRandomAlphabet - 2);
  std::string suffix =
      std::string(kTemporaryTag) + HostTag() + "-" + std::to_string(::getpid()) + "-";
  for (size_t i = 0; i < kRandomLength; ++i) suffix += kRandomAlphabet[pick(random)];
  std::string base = NameOf(target);
  const size_t room = NAME_MAX - 1 - suffix.size();
  if (base.size() > room) base.resize(room);
  return FolderOf(target) + "/." + base + suffix;
}

namespace {

// The process of another run on this machine that made a temporary of ours,
// or 0 when the name is not one of ours.
pid_t OwnerOfTemporary(const std::string& name, const std::string& host) {
  if (name.size() < kRandomLength + 2 || name[0] != '.') return 0;
  const size_t tag = name.rfind(kTemporaryTag);
  const size_t randomDash = name.size() - kRandomLength - 1;
  if (tag == std::string::npos || tag == 0 || name[randomDash] != '-') return 0;
  for (size_t i = randomDash + 1; i < name.size(); ++i)
    if (!std::strchr(kRandomAlphabet, name[i])) return 0;
  const size_t pidDash = name.rfind('-', randomDash - 1);
  const size_t hostStart = tag + std::strlen(kTemporaryTag);
  if (pidDash == std::string::npos || pidDash < hostStart ||
      name.compare(hostStart, pidDash - hostStart, host) != 0 || pidDash - hostStart != host.size())
    return 0;
  pid_t pid = 0;
  const char* first = name.data() + pidDash + 1;
  const char* last = name.data() + randomDash;
  auto [end, ec] = std::from_chars(first, last, pid);
  return ec == std::errc() && end == last && pid > 0 ? pid : 0;
}

struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
  std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  const std::string host = HostTag();
  while (const dirent* entry = ::readdir(dir.get())) {
    const pid_t owner = OwnerOfTemporary(entry->d_name, host);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running
    struct stat st {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
      continue;
    ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
  }
}

namespace {

// The name under which the temporary's open descriptor is reached without its
// folder, so nothing another user puts in the folder is ever written.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The file being written: an open descriptor and, until it takes the target's
// name, a temporary name (none while it is unnamed). Removed unless installed.
class Temporary {
 public:
  Temporary() = default;
  ~Temporary() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_name.empty()) ::unlink(m_name.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // Creates the file beside `target`, unnamed where the file system allows.
  // False with errno set when no temporary can be made there.
  bool Create(const std::string& target, mode_t mode) {
    const std::string folder = FolderOf(target);
#ifdef O_TMPFILE
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_fd >= 0) {
      if (::access(DescriptorPath(m_fd).c_str(), F_OK) == 0) return true;
      ::close(m_fd);  // no /proc: an unnamed file could not be linked
      m_fd = -1;
    }
#endif
    RemoveStaleTemporaries(folder);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string name = TemporaryNameBeside(target);
      m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (m_fd >= 0) {
        m_name = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  int fd() const { return m_fd; }

  // What the writer opens.
  std::string WriterPath() const {
    const std::string viaDescriptor = DescriptorPath(m_fd);
    return m_name.empty() || ::access(viaDescriptor.c_str(), F_OK) == 0 ? viaDescriptor : m_name;
  }

  // Gives the finished file the target's name; 0 or the system's error.
  int Install(const std::string& target, bool replacing) {
    if (m_name.empty()) {
      const std::string self = DescriptorPath(m_fd);
      if (!replacing) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
          return 0;
        if (errno != EEXIST) return errno;
      }
      // An existing name is replaced by renaming over it, which needs a name.
      RemoveStaleTemporaries(FolderOf(target));
      for (int attempt = 0; m_name.empty(); ++attempt) {
        std::string name = TemporaryNameBeside(target);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          m_name = std::move(name);
        else if (errno != EEXIST || attempt + 1 == kNameAttempts)
          return errno;
      }
    }
    if (::rename(m_name.c_str(), target.c_str()) != 0) return errno;
    m_name.clear();
    return 0;
  }

  // Gives the finished file the name `target` only if nothing has it, even
  // something another process makes meanwhile; 0, EEXIST or the system's error.
  int InstallAsNew(const std::string& target) {
    if (m_name.empty()) {
      const std::string self = DescriptorPath(m_fd);
      return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0
                 ? 0
                 : errno;
    }
    if (::renameat2(AT_FDCWD, m_name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return errno;
      // A file system without that rename: a hard link claims the name as surely.
      if (::link(m_name.c_str(), target.c_str()) != 0) return errno;
      ::unlink(m_name.c_str());
    }
    m_name.clear();
    return 0;
  }

 private:
  int m_fd = -1;
  std::string m_name;
};

}  // namespace

std::optional<std::string> ReplaceFileWith(const std::string& path,
                                           const std::function<bool(const std::string&)>& write,
                                           FileSync sync, mode_t newFileMode) {
  auto inPlace = [&]() -> std::optional<std::string> {
    if (write(path)) return std::nullopt;
    return std::string();
  };
  const LinkChain chain = FollowLinks(path);
  if (chain.refused) return chain.refused;
  struct stat existing {};
  std::string target = path;
  bool replacing = false;
  if (::stat(path.c_str(), &existing) == 0) {
    // Pipes and devices are written as they are; they cannot be replaced.
    if (!S_ISREG(existing.st_mode)) return inPlace();
    replacing = true;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::array<char, PATH_MAX> resolved{};
      if (!::realpath(path.c_str(), resolved.data())) return Reason(errno);
      target = resolved.data();
    }
    // A file the user may not write stays protected: writing it in place fails
    // as writing it would.
    if (::access(target.c_str(), W_OK) != 0) return inPlace();
  } else if (errno == ENOENT) {
    target = chain.end;
  } else {
    return inPlace();
  }

  // A replacement has the old file's permissions from the start (and owner
  // write while it is written); a new file those asked for, as the umask makes them.
  const mode_t final = replacing ? existing.st_mode & 07777 : newFileMode;
  Temporary temporary;
  if (!temporary.Create(target, replacing ? (final & 0777) | S_IWUSR : final)) return inPlace();
  if (replacing && ::fchmod(temporary.fd(), final | S_IWUSR) != 0) return Reason(errno);
  if (!write(temporary.WriterPath())) return std::string();
  if (replacing && ::fchmod(temporary.fd(), final) != 0) return Reason(errno);
  // A replaced file is flushed first, so a crash never leaves the name with a
  // file emptied by a rename whose data never reached the disk.
  if ((replacing || sync == FileSync::kAlways) && ::fdatasync(temporary.fd()) != 0)
    return Reason(errno);
  if (const int error = temporary.Install(target, replacing)) return Reason(error);
  return std::nullopt;
}

std::optional<std::string> CreateNewFileWith(std::string& path, const NextFileName& next,
                                             const std::function<bool(const std::string&)>& write) {
  // Names something already has are passed over before anything is written.
  auto advance = [&](int& tried) {
    path = next(path);
    return ++tried < kMaxNewFileNames;
  };
  int tried = 0;
  for (struct stat st {}; ::lstat(path.c_str(), &st) == 0;)
    if (!advance(tried)) return std::string(platform_texts::kNoFreeName);
  Temporary temporary;
  if (!temporary.Create(path, 0666)) {
    // No temporary in this folder: the name itself, made exclusively.
    for (;;) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        const bool written = write(DescriptorPath(fd));
        ::close(fd);
        if (written) return std::nullopt;
        ::unlink(path.c_str());
        return std::string();
      }
      if (errno != EEXIST) return Reason(errno);
      if (!advance(tried)) return std::string(platform_texts::kNoFreeName);
    }
  }
  if (!write(temporary.WriterPath())) return std::string();
  for (;;) {
    const int error = temporary.InstallAsNew(path);
    if (error == 0) return std::nullopt;
    if (error != EEXIST) return Reason(error);
    if (!advance(tried)) return std::string(platform_texts::kNoFreeName);
  }
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes, FileSync sync,
                                               mode_t newFileMode) {
  std::string reason;
  auto failure = ReplaceFileWith(
      path,
      [&](const std::string& file) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, newFileMode);
        if (fd < 0) {
          reason = Reason(errno);
          return false;
        }
        size_t done = 0;
        while (done < bytes.size()) {
          ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
          if (n < 0) {
            if (errno == EINTR) continue;
            reason = Reason(errno);
            ::close(fd);
            return false;
          }
          done += static_cast<size_t>(n);
        }
        if (::close(fd) != 0) {
          reason = Reason(errno);
          return false;
        }
        return true;
      },
      sync, newFileMode);
  if (failure && failure->empty()) return reason;
  return failure;
}

}  // namespace quillon
