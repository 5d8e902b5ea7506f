// SPDX-License-Identifier: MIT
#include "history/history_record.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

namespace quillon {

namespace {

// Turns a capture's record into a short text and back: a fixed first line, then one "key value"
// line for each field. Formatting cleans the title so that it stays on its line, and parsing
// accepts only titles that the same cleaning leaves unchanged, so both sides share one rule.
// Parsing is strict: an unknown or repeated key, a control character, a number out of range or a
// missing final line break makes the whole record invalid, and no partly filled record is
// returned.
constexpr std::string_view kFirstLine = "quillon-history 1";
// Pictures and screens beyond this many pixels a side are not captures.
constexpr int64_t kMaxCoordinate = 1 << 20;

// The length of the UTF-8 character at `s[i]`, or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  uint32_t code = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    code = (code << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // kLeast is indexed by the length, so C0 80, two bytes giving 0, is below 0x80 and refused as
  // overlong.
  if (code < kLeast[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Two blanks in a row give an empty word, which ReadNumber refuses; a single blank at the end adds
// no word.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    const size_t end = std::min(s.find(' ', i), s.size());
    words.push_back(s.substr(i, end - i));
    i = end + 1;
  }
  return words;
}

bool ReadNumber(std::string_view word, int64_t least, int64_t most, int64_t& value) {
  // 20 characters hold the longest 64-bit value, a minus sign and 19 digits.
  if (word.empty() || word.size() > 20) return false;
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, value);
  // from_chars stops at the first character it cannot use, so stop == end is what refuses "12x".
  return error == std::errc{} && stop == end && value >= least && value <= most;
}

bool ReadNumbers(std::string_view text, std::span<int64_t> values, int64_t least, int64_t most) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != values.size()) return false;
  for (size_t i = 0; i < values.size(); ++i)
    if (!ReadNumber(words[i], least, most, values[i])) return false;
  return true;
}

bool IsModeName(std::string_view mode) {
  if (mode.empty() || mode.size() > 16) return false;
  for (char c : mode)
    if (c < 'a' || c > 'z') return false;
  return true;
}

}  // namespace

std::string CleanHistoryTitle(std::string_view title) {
  std::string clean;
  for (size_t i = 0; i < title.size();) {
    const size_t n = Utf8Length(title, i);
    if (n == 0) {
      // Only one byte is dropped, so a valid character right after a broken one is still found.
      ++i;
      continue;
    }
    // Tested with the whole character's length, so the limit never splits one.
    if (clean.size() + n > kMaxHistoryTitleBytes) break;
    // A line break in a window title would otherwise begin a new line of the record; it becomes a
    // blank.
    if (n == 1 && IsControl(static_cast<unsigned char>(title[i])))
      clean += ' ';
    else
      clean.append(title.substr(i, n));
    i += n;
  }
  return clean;
}

std::string FormatHistoryRecord(const HistoryRecord& r) {
  std::string text(kFirstLine);
  text += "\ntime " + std::to_string(r.timeMs);
  // An empty mode or title is left out altogether, because the parser refuses those keys with an
  // empty value.
  if (!r.mode.empty()) text += "\nmode " + r.mode;
  text += "\nrect " + std::to_string(r.rect.left) + ' ' + std::to_string(r.rect.top) + ' ' +
          std::to_string(r.rect.right) + ' ' + std::to_string(r.rect.bottom);
  text += "\nsize " + std::to_string(r.width) + ' ' + std::to_string(r.height);
  const std::string title = CleanHistoryTitle(r.title);
  if (!title.empty()) text += "\ntitle " + title;
  text += '\n';
  return text;
}

std::optional<HistoryRecord> ParseHistoryRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxHistoryRecordBytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A text cut short before its last line break is refused, and the search for '\n' below is sure
  // to find one for each line.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  HistoryRecord record;
  bool seen[5] = {};  // time, mode, rect, size, title
  bool first = true;
  for (size_t i = 0; i < text.size();) {
    const size_t end = text.find('\n', i);
    const std::string_view line = text.substr(i, end - i);
    i = end + 1;
    for (char c : line)
      if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    // Only the first blank separates, so a title keeps its own blanks.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    static constexpr std::string_view kKeys[5] = {"time", "mode", "rect", "size", "title"};
    size_t k = 0;
    while (k < 5 && kKeys[k] != key) ++k;
    if (k == 5 || seen[k]) return std::nullopt;
    seen[k] = true;
    int64_t n[4] = {};
    switch (k) {
      case 0:
        if (!ReadNumbers(value, std::span(n, 1), 0, std::numeric_limits<int64_t>::max()))
          return std::nullopt;
        record.timeMs = n[0];
        break;
      case 1:
        if (!IsModeName(value)) return std::nullopt;
        record.mode = value;
        break;
      case 2:
        if (!ReadNumbers(value, std::span(n, 4), -kMaxCoordinate, kMaxCoordinate))
          return std::nullopt;
        record.rect = Rect{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                           static_cast<int>(n[3])};
        break;
      case 3:
        if (!ReadNumbers(value, std::span(n, 2), 1, kMaxCoordinate)) return std::nullopt;
        record.width = static_cast<int>(n[0]);
        record.height = static_cast<int>(n[1]);
        break;
      default:
        // Compares with the cleaned form, so a title with broken UTF-8 or beyond the length limit
        // is refused, not repaired.
        if (value.empty() || CleanHistoryTitle(value) != value) return std::nullopt;
        record.title = value;
        break;
    }
  }
  // Only the time and the size are required; a missing mode, rect or title keeps its default.
  if (first || !seen[0] || !seen[3]) return std::nullopt;
  return record;
}

}  // namespace quillon
