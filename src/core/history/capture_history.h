// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/pixel_buffer.h"
#include "history/history_record.h"

namespace quillon {

class Profile;

// How much the history keeps, and whether it keeps anything: the profile's
// "History" section ("Keep", "MaxCount", "MaxMegabytes").
struct HistoryLimits {
  bool keep = true;
  size_t maxCount = 500;
  uint64_t maxBytes = uint64_t{1} << 30;  // 1 GiB

  static HistoryLimits FromProfile(Profile& profile);
};

// One kept capture: its number in the folder, its record and its files.
struct HistoryEntry {
  uint64_t id = 0;
  HistoryRecord record;
  std::string picturePath;
  uint64_t bytes = 0;  // the picture's and the record's together
};

// The folder of the capture history: NNNNNNNN.png, the finished picture, and
// NNNNNNNN.rec, its record, numbered upwards. Every change is made under the
// folder's lock (flock on the folder), so two programs adding at once both get their own number
// and pruning never takes a file another is writing. Files are written through
// the atomic writer, readable by this user alone, in a folder only this user
// may enter. An entry is there once its record is (the picture is written
// first); a picture without a record is what a killed writer left. Pictures
// are encoded before the lock is taken, under names of their writer's own
// (TemporaryNameBeside: host and process), and renamed into place under it.
class CaptureHistory {
 public:
  // `folder`: the user's data folder's "history" (see HistoryFolder).
  explicit CaptureHistory(std::string folder);

  const std::string& folder() const { return m_folder; }

  // Keeps a finished picture with its record and drops the oldest entries
  // beyond `limits` (never the one just added). Returns its number, or
  // nothing with `error` set.
  std::optional<uint64_t> Add(const RgbBuffer& picture, HistoryRecord record,
                              const HistoryLimits& limits, std::string& error);
  // Replaces the picture of entry `id` (its mark-up changed); false when the
  // entry is gone (pruned or cleared meanwhile) or the write failed.
  bool Replace(uint64_t id, const RgbBuffer& picture, std::string& error);

  // Every entry, newest first; unreadable records are left out.
  std::vector<HistoryEntry> List() const;
  // The n-th newest entry (1 is the newest).
  std::optional<HistoryEntry> Nth(size_t n) const;
  bool Remove(uint64_t id, std::string& error);
  // Removes every entry; false with `error` when a file would not go.
  bool Clear(std::string& error);

 private:
  std::string PathOf(uint64_t id, const char* ending) const;
  std::string IncomingPath() const;
  bool WritePicture(const std::string& path, const RgbBuffer& picture, std::string& error);
  bool WriteRecord(uint64_t id, const HistoryRecord& record, std::string& error);
  void Prune(uint64_t keep, const HistoryLimits& limits);

  std::string m_folder;
};

// Whether an entry is one a search asks for: every blank-separated word of
// `query` is in its window title (ignoring ASCII case), its mode, or its local
// time written "YYYY-MM-DD HH:MM:SS" (so "2026-12-31", "12-31 15:" and
// "终端 region" all work). An empty query matches everything.
bool MatchesHistorySearch(const HistoryRecord& record, std::string_view query);

// The local time of a record, "YYYY-MM-DD HH:MM:SS".
std::string HistoryLocalTime(int64_t timeMs);

// "<user folder>/history".
std::string HistoryFolder(const std::string& userFolder);

}  // namespace quillon
