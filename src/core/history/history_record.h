// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/rect.h"

namespace quillon {

// What the history keeps beside one capture's picture.
struct HistoryRecord {
  int64_t timeMs = 0;  // when it was captured, milliseconds since 1970 (UTC)
  std::string mode;    // full, monitor, last, region, window, magnifier, opened
  Rect rect;           // where it lay on the screen (empty when not known)
  int width = 0;       // the finished picture's size
  int height = 0;
  std::string title;  // the captured window's title, where known

  bool operator==(const HistoryRecord&) const = default;
};

// The most bytes a record file may have; a longer one is not a record.
inline constexpr size_t kMaxHistoryRecordBytes = 4096;
// The most bytes of a window title kept (longer ones are cut at a character).
inline constexpr size_t kMaxHistoryTitleBytes = 1024;

// The record as its file holds it: a first line "quillon-history 1", then one
// "key value" line per field (time, mode, rect L T R B, size W H, title).
std::string FormatHistoryRecord(const HistoryRecord& record);

// Reads a record file's bytes. Nothing when they are not a record of this
// version: a wrong first line, an unknown or repeated key, a number out of
// range, a control character, an invalid UTF-8 title, a missing time or size,
// or more than kMaxHistoryRecordBytes bytes.
std::optional<HistoryRecord> ParseHistoryRecord(std::span<const uint8_t> bytes);

// A title made fit for a record: control characters become blanks, invalid
// UTF-8 is dropped, and it is cut to kMaxHistoryTitleBytes at a character.
std::string CleanHistoryTitle(std::string_view title);

}  // namespace quillon
