// SPDX-License-Identifier: MIT
#include "history/capture_history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/png_codec.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/profile.h"
#include "platform/path_parts.h"
#include "platform/program_folder.h"

namespace quillon {

namespace {

// Keeps captures as numbered pairs of files, a PNG and a small text record, in one folder that
// serves as the whole index: no counter or list is stored, so numbers, order and sizes come from
// scanning the names again. Add encodes to a temporary name, takes the folder lock, picks the next
// number, renames the picture into place, writes the record and prunes. Replace follows the same
// path for an existing number. List and Nth take no lock and skip what they cannot read. Removal
// deletes the record before its picture, so an interrupted removal leaves a picture that is not
// listed and that the next Prune sweeps.
constexpr int kIdDigits = 8;
constexpr auto kLockWait = std::chrono::seconds(10);

std::string Reason(int code) { return std::strerror(code); }

// The number of a name "NNNNNNNN.png" or "NNNNNNNN.rec", with which of the two.
std::optional<uint64_t> IdOfName(std::string_view name, std::string_view ending) {
  // Names must be exactly 12 characters, so temporary names and anything longer are passed over:
  // "00000042.png" gives 42, "42.png" gives nothing.
  if (name.size() != kIdDigits + 4 || name.substr(kIdDigits) != ending) return std::nullopt;
  uint64_t id = 0;
  for (int i = 0; i < kIdDigits; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    id = id * 10 + static_cast<uint64_t>(name[i] - '0');
  }
  return id;
}

// Pictures read only by this user.
constexpr mode_t kPrivateFile = 0600;

struct FolderIds {
  std::vector<uint64_t> records;
  std::vector<uint64_t> pictures;
};

// A folder that cannot be opened gives two empty lists, the same as an empty folder.
FolderIds ScanFolder(const std::string& folder) {
  FolderIds ids;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return ids;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (auto id = IdOfName(name, ".rec")) ids.records.push_back(*id);
    if (auto id = IdOfName(name, ".png")) ids.pictures.push_back(*id);
  }
  // readdir returns names in no set order. Callers rely on the sorting: Add takes back() as the
  // highest number, Prune walks oldest first, and the lookups are binary searches.
  std::sort(ids.records.begin(), ids.records.end());
  std::sort(ids.pictures.begin(), ids.pictures.end());
  return ids;
}

// A missing file, a link or anything but a regular file counts as 0 bytes, so size totals go on
// without an error.
uint64_t FileBytes(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size)
                                                                : 0;
}

// A record file's bytes, read through one descriptor that never follows a
// link; nothing when it is not a small regular file.
std::optional<HistoryRecord> ReadRecord(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a FIFO; the
  // S_ISREG test then turns it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > static_cast<off_t>(kMaxHistoryRecordBytes))
    return std::nullopt;
  // The one byte beyond the limit shows a file that grew after fstat: the size then exceeds
  // kMaxHistoryRecordBytes and ParseHistoryRecord refuses it.
  uint8_t buffer[kMaxHistoryRecordBytes + 1];
  size_t size = 0;
  while (size < sizeof buffer) {
    const ssize_t n = ::read(fd, buffer + size, sizeof buffer - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  return ParseHistoryRecord({buffer, size});
}

// The folder made, for this user alone.
bool MakePrivateFolder(const std::string& folder, std::string& error) {
  // mkdir makes only the last level of the path, so the parent has to be there first.
  CreateFolderForWriting(FolderOf(folder));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = folder + ": " + Reason(errno);
    return false;
  }
  struct stat st {};
  // EEXIST says only that the name is taken. lstat does not follow links, so a file or a link to a
  // folder under this name is refused here.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + ": " + Reason(ENOTDIR);
    return false;
  }
  // An existing folder may be open to others: 0755 & 077 is 055, so it is set to 0700, while 0700
  // & 077 is 0 and needs no change.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    error = folder + ": " + Reason(errno);
    return false;
  }
  return true;
}

// Callers keep the result in a local variable until their last change to the folder; an empty
// result means `error` is set and nothing may be changed.
std::optional<FileLock> LockFolder(const std::string& folder, std::string& error) {
  std::string reason;
  // The folder itself is what every writer locks.
  std::optional<FileLock> lock = FileLock::Acquire(folder, kLockWait, reason);
  if (!lock) error = folder + ": " + reason;
  return lock;
}

// A file that is already gone counts as removed, so a half-removed entry can be removed again
// without an error.
bool RemoveFile(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = path + ": " + Reason(errno);
  return false;
}

}  // namespace

HistoryLimits HistoryLimits::FromProfile(Profile& profile) {
  HistoryLimits limits;
  limits.keep = profile.GetProfileInt("History", "Keep", 1) != 0;
  // Zero or negative settings become 1, so at least one entry and one megabyte are allowed.
  // Turning the history off is left to "Keep".
  limits.maxCount =
      static_cast<size_t>(std::max(1, profile.GetProfileInt("History", "MaxCount", 500)));
  // Widened to 64 bits before the shift: 1024 << 20 is 1073741824, but 4096 << 20 would overflow
  // an int.
  limits.maxBytes = uint64_t(std::max(1, profile.GetProfileInt("History", "MaxMegabytes", 1024)))
                    << 20;
  return limits;
}

std::string HistoryLocalTime(int64_t timeMs) {
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm local{};
  char text[32] = "?";
  // The "?" stays when the time cannot be converted.
  if (localtime_r(&seconds, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool MatchesHistorySearch(const HistoryRecord& record, std::string_view query) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  // The line breaks between the fields keep a search word from matching across the end of one and
  // the start of the next. The mode is not lowered, as records read from disk have only a to z
  // there.
  const std::string haystack =
      lower(record.title) + '\n' + record.mode + '\n' + HistoryLocalTime(record.timeMs);
  const std::string words = lower(query);
  for (size_t i = 0; i < words.size();) {
    // Without a further blank, find gives npos and min makes that the end of the query. Repeated
    // blanks give end == i, an empty word that is skipped.
    const size_t end = std::min(words.find(' ', i), words.size());
    if (end > i && haystack.find(words.substr(i, end - i)) == std::string::npos) return false;
    i = end + 1;
  }
  return true;
}

std::string HistoryFolder(const std::string& userFolder) { return userFolder + "/history"; }

CaptureHistory::CaptureHistory(std::string folder) : m_folder(std::move(folder)) {}

// The number is padded with zeros to the width IdOfName expects: id 42 with ".png" gives
// "/00000042.png" after the folder.
std::string CaptureHistory::PathOf(uint64_t id, const char* ending) const {
  char name[32];
  std::snprintf(name, sizeof name, "/%0*llu%s", kIdDigits, static_cast<unsigned long long>(id),
                ending);
  return m_folder + name;
}

std::string CaptureHistory::IncomingPath() const {
  // The encoder runs outside the lock, into a name no entry has, which tells
  // the run and machine writing it, so only a picture whose writer is gone is
  // ever swept away.
  return TemporaryNameBeside(m_folder + "/incoming.png");
}

bool CaptureHistory::WritePicture(const std::string& path, const RgbBuffer& picture,
                                  std::string& error) {
  std::optional<std::string> failed = ReplaceFileWith(
      path,
      [&](const std::string& temporary) {
        return RgbToPngFile(temporary, picture.pixels.get(), picture.width, picture.height, 0.0);
      },
      FileSync::kWhenReplacing, kPrivateFile);
  if (!failed) return true;
  // An empty reason means the encoder itself failed; its error code is then taken from this
  // thread's codec state, so it must be read on the thread that encoded.
  error =
      path + ": " + (failed->empty() ? CodecErrorText(GetCodecThreadState().lastError) : *failed);
  return false;
}

std::optional<uint64_t> CaptureHistory::Add(const RgbBuffer& picture, HistoryRecord record,
                                            const HistoryLimits& limits, std::string& error) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
    error = "no picture";
    return std::nullopt;
  }
  if (!MakePrivateFolder(m_folder, error)) return std::nullopt;
  // The slow part, the PNG, is written before the lock is taken: another
  // program waits for the lock only while names are given and files renamed.
  const std::string incoming = IncomingPath();
  if (!WritePicture(incoming, picture, error)) return std::nullopt;
  std::optional<FileLock> lock = LockFolder(m_folder, error);
  if (!lock) {
    std::string ignored;
    RemoveFile(incoming, ignored);
    return std::nullopt;
  }
  // Scanned only once the lock is held, so no other program that takes the lock can choose the
  // same number before the rename below.
  const FolderIds ids = ScanFolder(m_folder);
  uint64_t id = 1;
  // Both lists count, because a picture left without a record still occupies its name: with
  // records up to 6 and a stray picture 7, the new entry is 8 and overwrites nothing.
  if (!ids.records.empty()) id = std::max(id, ids.records.back() + 1);
  if (!ids.pictures.empty()) id = std::max(id, ids.pictures.back() + 1);
  std::string ignored;
  // 99999999 is the last number with eight digits; a longer name would not be recognised by
  // IdOfName and the entry would never be found again.
  if (id >= 100000000) {
    error = m_folder + ": " + Reason(ENOSPC);
    RemoveFile(incoming, ignored);
    return std::nullopt;
  }
  // The size comes from the picture itself, whatever the caller put into the record.
  record.width = picture.width;
  record.height = picture.height;
  record.title = CleanHistoryTitle(record.title);
  if (::rename(incoming.c_str(), PathOf(id, ".png").c_str()) != 0) {
    error = PathOf(id, ".png") + ": " + Reason(errno);
    RemoveFile(incoming, ignored);
    return std::nullopt;
  }
  // Without its record the picture would not be listed, so it is taken back when the record cannot
  // be written.
  if (!WriteRecord(id, record, error)) {
    RemoveFile(PathOf(id, ".png"), ignored);
    return std::nullopt;
  }
  Prune(id, limits);
  return id;
}

bool CaptureHistory::Replace(uint64_t id, const RgbBuffer& picture, std::string& error) {
  const std::string incoming = IncomingPath();
  if (!WritePicture(incoming, picture, error)) return false;
  std::string ignored;
  std::optional<FileLock> lock = LockFolder(m_folder, error);
  std::optional<HistoryRecord> record;
  if (lock) {
    // Read again under the lock, since the entry may have been pruned or cleared while the picture
    // was being encoded. Renaming without this check would leave a picture with no record.
    record = ReadRecord(PathOf(id, ".rec"));
    if (!record) error = PathOf(id, ".rec") + ": " + Reason(ENOENT);
  }
  if (!record) {
    RemoveFile(incoming, ignored);
    return false;
  }
  // The new picture takes the old one's name at once: the old is gone with it.
  if (::rename(incoming.c_str(), PathOf(id, ".png").c_str()) != 0) {
    error = PathOf(id, ".png") + ": " + Reason(errno);
    RemoveFile(incoming, ignored);
    return false;
  }
  // The record holds nothing else about the pixels, so it is rewritten only when the size changed;
  // time, mode, rect and title stay as they were.
  if (record->width == picture.width && record->height == picture.height) return true;
  record->width = picture.width;
  record->height = picture.height;
  return WriteRecord(id, *record, error);
}

bool CaptureHistory::WriteRecord(uint64_t id, const HistoryRecord& record, std::string& error) {
  const std::string path = PathOf(id, ".rec");
  const std::string text = FormatHistoryRecord(record);
  std::optional<std::string> failed =
      WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                          FileSync::kWhenReplacing, kPrivateFile);
  if (!failed) return true;
  error = path + ": " + *failed;
  return false;
}

// Must be called with the folder lock held. `keep` is the number just added, which is the highest,
// so reaching it ends the walk even when the limits are still exceeded.
void CaptureHistory::Prune(uint64_t keep, const HistoryLimits& limits) {
  const FolderIds ids = ScanFolder(m_folder);
  std::string ignored;
  // Pictures a killed program on this machine was writing when it ended.
  RemoveStaleTemporaries(m_folder);
  // Pictures without a record: a writer was killed between the two (the lock
  // is held here, so none is being written).
  for (uint64_t id : ids.pictures)
    if (!std::binary_search(ids.records.begin(), ids.records.end(), id))
      RemoveFile(PathOf(id, ".png"), ignored);
  uint64_t total = 0;
  for (uint64_t id : ids.records)
    total += FileBytes(PathOf(id, ".png")) + FileBytes(PathOf(id, ".rec"));
  size_t count = ids.records.size();
  for (uint64_t id : ids.records) {
    // Ids rise with age falling, so the oldest go first until both limits hold. With maxCount 3
    // and records 4, 5, 6 and 7 within the byte limit, 4 is removed, count falls to 3 and the loop
    // ends at 5.
    if (id == keep || (count <= limits.maxCount && total <= limits.maxBytes)) break;
    const uint64_t bytes = FileBytes(PathOf(id, ".png")) + FileBytes(PathOf(id, ".rec"));
    // The record goes first: from then on the entry is not listed.
    if (!RemoveFile(PathOf(id, ".rec"), ignored)) continue;
    RemoveFile(PathOf(id, ".png"), ignored);
    // The files are measured a second time and may have changed since the total was summed; min
    // keeps the unsigned total from wrapping below zero.
    total -= std::min(total, bytes);
    --count;
  }
}

std::vector<HistoryEntry> CaptureHistory::List() const {
  const FolderIds ids = ScanFolder(m_folder);
  std::vector<HistoryEntry> entries;
  for (auto it = ids.records.rbegin(); it != ids.records.rend(); ++it) {
    // Without the lock an entry can vanish between the scan and this read; it then gives no record
    // and is left out.
    std::optional<HistoryRecord> record = ReadRecord(PathOf(*it, ".rec"));
    const std::string picture = PathOf(*it, ".png");
    if (!record || !std::binary_search(ids.pictures.begin(), ids.pictures.end(), *it)) continue;
    entries.push_back(HistoryEntry{*it, std::move(*record), picture,
                                   FileBytes(picture) + FileBytes(PathOf(*it, ".rec"))});
  }
  return entries;
}

std::optional<HistoryEntry> CaptureHistory::Nth(size_t n) const {
  // The whole list is built because unreadable entries do not count towards n, so the number of a
  // file name alone would not tell its position.
  std::vector<HistoryEntry> entries = List();
  // Zero is refused first, as n - 1 would wrap around.
  if (n == 0 || n > entries.size()) return std::nullopt;
  return std::move(entries[n - 1]);
}

bool CaptureHistory::Remove(uint64_t id, std::string& error) {
  std::optional<FileLock> lock = LockFolder(m_folder, error);
  // The && stops at the first failure: if the record stays, its picture stays too and the entry
  // remains whole.
  return lock && RemoveFile(PathOf(id, ".rec"), error) && RemoveFile(PathOf(id, ".png"), error);
}

bool CaptureHistory::Clear(std::string& error) {
  struct stat st {};
  if (::lstat(m_folder.c_str(), &st) != 0) return true;  // nothing was ever kept
  std::optional<FileLock> lock = LockFolder(m_folder, error);
  if (!lock) return false;
  const FolderIds ids = ScanFolder(m_folder);
  bool ok = true;
  // RemoveFile stands before `&& ok` so that every file is tried even after one failed; `error`
  // then holds the last failure.
  for (uint64_t id : ids.records) ok = RemoveFile(PathOf(id, ".rec"), error) && ok;
  for (uint64_t id : ids.pictures) ok = RemoveFile(PathOf(id, ".png"), error) && ok;
  return ok;
}

}  // namespace quillon
