// SPDX-License-Identifier: MIT
#include "text/sensitive_text.h"

#include <algorithm>
#include <cctype>

namespace quillon {

namespace {

// Bytes of multi-byte UTF-8 characters are not word characters in the C locale, so a match written
// straight after Chinese text still stands alone.
bool IsAsciiWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A digit as read: O and o for 0, I, l and | for 1 are what a small face gives.
char DigitOf(char c) {
  if (c >= '0' && c <= '9') return c;
  if (c == 'O' || c == 'o') return '0';
  if (c == 'I' || c == 'l' || c == '|') return '1';
  return 0;
}

// Separators fall out and look-alikes become digits, so "4l11-O" gives "41110". The result holds
// only '0' to '9', which PassesLuhn relies on.
std::string DigitsOf(const std::string& text, size_t start, size_t end) {
  std::string digits;
  for (size_t i = start; i < end; ++i)
    if (char d = DigitOf(text[i])) digits += d;
  return digits;
}

// Most of what is taken for a digit must be one: "lOl" is a word.
bool MostlyDigits(const std::string& text, size_t start, size_t end) {
  size_t real = 0, taken = 0;
  for (size_t i = start; i < end; ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++real;
    if (DigitOf(text[i])) ++taken;
  }
  // At least 80 percent, in whole numbers: "192.168.l.1" has 7 real digits of 8 taken (70 >= 64)
  // and passes, "1O.O.O.1" has 2 of 5 (20 < 40) and fails. Without the first test a span with
  // nothing digit-like would pass as 0 >= 0.
  return taken > 0 && real * 10 >= taken * 8;
}

// Not in the middle of a longer word or number.
bool StandsAlone(const std::string& text, size_t start, size_t end) {
  // A dot in front means the match is the tail of something longer, such as the last four numbers
  // of "1.2.3.4.5". A dot behind is allowed, as FindInText has just cut a sentence's full stop off
  // the match.
  const bool before = start > 0 && (IsAsciiWordChar(text[start - 1]) || text[start - 1] == '.');
  const bool after = end < text.size() && IsAsciiWordChar(text[end]);
  return !before && !after;
}

// For rules whose expression decides alone; the user's own patterns use it too.
bool AcceptAny(const std::string&, size_t, size_t) { return true; }

bool AcceptAlone(const std::string& text, size_t start, size_t end) {
  return StandsAlone(text, start, end);
}

bool AcceptIpv4(const std::string& text, size_t start, size_t end) {
  if (!StandsAlone(text, start, end) || !MostlyDigits(text, start, end)) return false;
  // Each of the four numbers at most 255.
  int value = 0, digits = 0, parts = 0;
  // Runs one step past the span: there d is 0, which closes the last number just as a separator
  // would.
  for (size_t i = start; i <= end; ++i) {
    const char d = i < end ? DigitOf(text[i]) : 0;
    if (d) {
      value = value * 10 + (d - '0');
      ++digits;
      continue;
    }
    if (digits > 0) {
      if (value > 255 && parts < 4) return false;
      ++parts;
    }
    if (i < end && (text[i] == '/' || text[i] == ':')) break;  // a prefix length or a port
    value = 0;
    digits = 0;
  }
  return parts >= 4;
}

bool AcceptIpv6(const std::string& text, size_t start, size_t end) {
  if (!StandsAlone(text, start, end)) return false;
  std::string s = text.substr(start, end - start);
  // The expression lets spaces stand round the colons; they must go before "::" can be found.
  std::erase(s, ' ');
  const size_t gap = s.find("::");
  // Only one run of zeros may be left out. Searching from gap + 1 also refuses ":::", whose second
  // pair overlaps the first.
  if (gap != std::string::npos && s.find("::", gap + 1) != std::string::npos) return false;
  int groups = 0;
  bool letter = false;
  for (size_t i = 0; i < s.size();) {
    size_t j = s.find(':', i);
    if (j == std::string::npos) j = s.size();
    // The empty stretches at a double colon are not groups.
    if (j > i) ++groups;
    for (size_t k = i; k < j; ++k) letter = letter || std::isalpha(static_cast<unsigned char>(s[k]));
    i = j + 1;
  }
  // A time of day (12:30:05) has neither the double colon nor eight groups.
  if (gap == std::string::npos) return groups == 8;
  // The double colon stands for at least one group, hence at most 7 others. A lone group with no
  // letter passes only when very short: "::1" does, "12::" does not, and "::" by itself has no
  // group at all.
  return groups >= 1 && groups <= 7 && (letter || groups >= 2 || s.size() <= 3);
}

// Expects digits only, as DigitsOf gives them. An empty string would pass with a sum of 0, so the
// caller checks the length first.
bool PassesLuhn(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Counted from the right, because which digits are doubled depends on the distance from the
    // last one, whatever the length. For "18" the 8 stays, the 1 becomes 2, and the sum of 10
    // passes.
    int d = digits[digits.size() - 1 - i] - '0';
    if (i % 2 == 1) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return sum % 10 == 0;
}

bool AcceptCard(const std::string& text, size_t start, size_t end) {
  if (!StandsAlone(text, start, end) || !MostlyDigits(text, start, end)) return false;
  const std::string digits = DigitsOf(text, start, end);
  if (digits.size() < 13 || digits.size() > 19) return false;
  if (PassesLuhn(digits)) return true;
  // Four groups of four: a card even when a digit was misread.
  const std::string s = text.substr(start, end - start);
  // Three separators among 16 digits leave only the 4-4-4-4 grouping of the rule's expression. An
  // unbroken run of 16 gets no such allowance and has to pass the check digit.
  return digits.size() == 16 && std::count_if(s.begin(), s.end(), [](char c) {
           return c == ' ' || c == '-';
         }) == 3;
}

bool AcceptPhone(const std::string& text, size_t start, size_t end) {
  if (!MostlyDigits(text, start, end)) return false;
  // A number's own leading plus or bracket is inside; what is around it is not a digit.
  const bool before = start > 0 && (IsAsciiWordChar(text[start - 1]) || text[start - 1] == '.' ||
                                    text[start - 1] == '+');
  // Stricter than StandsAlone: a hyphen behind, like a plus in front, means the match is only a
  // part of a longer number.
  const bool after = end < text.size() && (IsAsciiWordChar(text[end]) || text[end] == '-');
  const size_t digits = DigitsOf(text, start, end).size();
  return !before && !after && digits >= 7 && digits <= 15;
}

// A long string of letters and digits that change often: what generated keys
// look like, and what words, names and paths do not.
constexpr int kLongKey = 20;

bool AcceptMixed(const std::string& text, size_t start, size_t end) {
  if (!StandsAlone(text, start, end)) return false;
  int upper = 0, lower = 0, digit = 0, changes = 0, hex = 0;
  int previous = -1;
  for (size_t i = start; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Upper case, lower case, digit, anything else.
    const int cls = std::isupper(c) ? 0 : std::islower(c) ? 1 : std::isdigit(c) ? 2 : 3;
    upper += cls == 0;
    lower += cls == 1;
    digit += cls == 2;
    hex += std::isxdigit(c) != 0;
    // Punctuation neither counts as a change nor resets the class before it: "ab-cd" has no
    // change, "ab-12" has one.
    if (previous >= 0 && cls != previous && cls != 3) ++changes;
    if (cls != 3) previous = cls;
  }
  const int length = static_cast<int>(end - start);
  if (digit < 2 || upper + lower < 4) return false;
  // Tested before the mixed-case rules, since hexadecimal is usually written in one case and would
  // fail them. A single separator makes hex fall short of length.
  if (hex == length && length >= 32) return true;  // a hash or a hexadecimal key
  if (length >= kLongKey) return upper > 0 && lower > 0 && changes >= 8;
  // Shorter, only when every kind of character comes often and they alternate.
  return upper >= 2 && lower >= 2 && digit >= 2 && changes >= 7;
}

// Where a key that ends at `end` really ends: a space read inside a key
// leaves its rest as the next word, which has digits and letters mixed (a
// plain word after a key has no digit).
size_t KeyContinuation(const std::string& text, size_t end) {
  // Each round takes in one more word. With "ab12cd 9f3K2 next" and the end after "ab12cd", the
  // first round moves it past "9f3K2" and the second stops at "next", which has no digit.
  while (end + 1 < text.size() && text[end] == ' ') {
    size_t next = end + 1;
    bool digit = false;
    while (next < text.size() && (IsAsciiWordChar(text[next]) || text[next] == '-' || text[next] == '|')) {
      digit = digit || std::isdigit(static_cast<unsigned char>(text[next]));
      ++next;
    }
    // The word's length without the space in front of it. A second space gives a length of 0, so
    // only single spaces are bridged.
    if (next - end - 1 < 4 || !digit) break;
    end = next;
  }
  return end;
}

// A digit as it may be read.
constexpr const char* D = "[0-9OoIl|]";

// "D{1,3}" becomes "[0-9OoIl|]{1,3}". The search minds case, so a \d in a pattern stays as it is
// and takes real digits only.
std::string Expand(std::string pattern) {
  for (size_t at = pattern.find('D'); at != std::string::npos; at = pattern.find('D', at)) {
    // Only a lone D stands for a digit (the patterns spell nothing else with it).
    pattern.replace(at, 1, D);
    at += std::char_traits<char>::length(D);
  }
  return pattern;
}

}  // namespace

// ParseSensitiveKinds compares with these same names, so changing one changes what the user has to
// type.
const char* SensitiveKindName(SensitiveKind kind) {
  switch (kind) {
    case SensitiveKind::kEmail: return "email";
    case SensitiveKind::kIpAddress: return "ip";
    case SensitiveKind::kUrlCredentials: return "url";
    case SensitiveKind::kKey: return "key";
    case SensitiveKind::kCardNumber: return "card";
    case SensitiveKind::kPhone: return "phone";
    case SensitiveKind::kPattern: break;
  }
  return "match";
}

std::optional<std::vector<SensitiveKind>> ParseSensitiveKinds(const std::string& text,
                                                              std::string& bad) {
  std::vector<SensitiveKind> kinds;
  // The <= lets an empty part at the end be seen: "email," yields a last name of "", which is no
  // kind and makes the whole list fail. Spaces are not trimmed either, so "email, ip" fails with "
  // ip" in `bad`.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(start, end - start);
    start = end + 1;
    // Replaces what was gathered so far, which also avoids duplicates. The loop goes on, so a
    // wrong name after "all" is still reported.
    if (name == "all") {
      kinds.assign(std::begin(kNamedSensitiveKinds), std::end(kNamedSensitiveKinds));
      continue;
    }
    const auto* found =
        std::find_if(std::begin(kNamedSensitiveKinds), std::end(kNamedSensitiveKinds),
                     [&](SensitiveKind k) { return name == SensitiveKindName(k); });
    if (found == std::end(kNamedSensitiveKinds)) {
      bad = name;
      return std::nullopt;
    }
    if (std::find(kinds.begin(), kinds.end(), *found) == kinds.end()) kinds.push_back(*found);
  }
  return kinds;
}

SensitiveFinder::SensitiveFinder(std::vector<SensitiveKind> kinds,
                                 std::vector<std::regex> patterns) {
  auto wanted = [&](SensitiveKind k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
  };
  const auto icase = std::regex::ECMAScript | std::regex::icase;
  // Earlier rules win a tie of equal length.
  if (wanted(SensitiveKind::kUrlCredentials))
    m_rules.push_back({SensitiveKind::kUrlCredentials,
                       std::regex(R"([A-Za-z][A-Za-z0-9+.\-]*:? ?// ?[^\s:/@]+ ?: ?[^\s@/]+ ?@ ?[^\s/]+\S*)"),
                       0, AcceptAny});
  if (wanted(SensitiveKind::kEmail))
    m_rules.push_back({SensitiveKind::kEmail,
                       std::regex(R"([A-Za-z0-9._%+\-]+ ?@ ?[A-Za-z0-9\-]+(?:[.,][A-Za-z0-9\-]+)*[.,][A-Za-z]{2,})"),
                       0, AcceptAlone});
  if (wanted(SensitiveKind::kKey)) {
    // The closing `true` lets KeyContinuation carry the end over a space that was read into the
    // key.
    m_rules.push_back({SensitiveKind::kKey,
                       std::regex(R"((?:sk|rk|pk)[\-_](?:live_|test_|proj-)?[A-Za-z0-9_\-]{12,}|gh[poursb][_\-][A-Za-z0-9]{8,}|github_pat_[A-Za-z0-9_]{16,}|glpat-[A-Za-z0-9_\-]{12,}|xox[abprs]-[A-Za-z0-9\-]{10,}|(?:AKIA|ASIA)[A-Z0-9]{12,}|AIza[A-Za-z0-9_\-]{20,})"),
                       0, AcceptAlone, true});
    // The value after a label; the label itself stays readable.
    m_rules.push_back(
        {SensitiveKind::kKey,
         std::regex("(?:token|secret|password|passwd|pwd|api[_\\- ]?key|access[_\\- ]?key|"
                    "auth|key|bearer|"
                    // \u94A5 and \u7801, the second characters of the words for key
                    // and password, even after a misread first one; then
                    // \u53E3\u4EE4 and \u4EE4\u724C (pass phrase, token)
                    "\xE9\x92\xA5|\xE7\xA0\x81|\xE5\x8F\xA3\xE4\xBB\xA4|\xE4\xBB\xA4\xE7\x89\x8C)"
                    " ?(?:[=:]|\xEF\xBC\x9A| ) ?([^\\s,;\"'\xEF\xBC\x8C]{6,})",
                    icase),
         1, AcceptAny, true});
  }
  if (wanted(SensitiveKind::kCardNumber))
    m_rules.push_back({SensitiveKind::kCardNumber,
                       std::regex(Expand(R"(D{4}(?:[ \-]?D{4}){3}(?:[ \-]?D{1,3})?|D{4}[ \-]?D{6}[ \-]?D{4,5}|D{13,19})")),
                       0, AcceptCard});
  if (wanted(SensitiveKind::kIpAddress)) {
    m_rules.push_back({SensitiveKind::kIpAddress,
                       std::regex(Expand(R"(D{1,3}(?:[.,] ?D{1,3}){3}(?:/\d{1,2}|:\d{1,5})?)")), 0,
                       AcceptIpv4});
    // Loose on purpose, since any group may be empty: times of day and bare colons match as well,
    // and AcceptIpv6 sorts them out.
    m_rules.push_back({SensitiveKind::kIpAddress,
                       std::regex(R"([0-9A-Fa-f]{0,4}(?: ?: ?[0-9A-Fa-f]{0,4}){2,7})"), 0, AcceptIpv6});
  }
  if (wanted(SensitiveKind::kPhone))
    m_rules.push_back(
        {SensitiveKind::kPhone,
         std::regex(Expand(
             R"((?:\+ ?86[ \-]?)?1[3-9]D[ \-]?D{4}[ \-]?D{4}|\+ ?D{1,3}[ \-.]?(?:\(D{1,4}\)[ \-.]?)?D{2,4}(?:[ \-.]D{2,4}){1,4}|\(D{2,4}\) ?D{3,4}[ \-.]D{4}|D{3}[\-.]D{3,4}[\-.]D{4}|0D{2,3}-D{7,8})")),
         0, AcceptPhone});
  if (wanted(SensitiveKind::kKey))
    m_rules.push_back({SensitiveKind::kKey, std::regex(R"([A-Za-z0-9+/=_\-]{12,})"), 0,
                       AcceptMixed});
  // Added last, so when a pattern and a named kind match the same span, the piece is reported as
  // the named kind.
  for (std::regex& pattern : patterns)
    m_rules.push_back({SensitiveKind::kPattern, std::move(pattern), 0, AcceptAny});
}

std::vector<SensitiveFinder::Piece> SensitiveFinder::FindInText(const std::string& text) const {
  std::vector<Piece> candidates;
  for (const Rule& rule : m_rules) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), rule.expression);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // A user's expression may match nothing at all, or leave a group out; an empty piece has
      // nothing to hide.
      if (!m[rule.group].matched || m.length(rule.group) == 0) continue;
      const auto start = static_cast<size_t>(m.position(rule.group));
      const size_t end = start + static_cast<size_t>(m.length(rule.group));
      // A match that ends in a sentence's full stop leaves the stop.
      size_t trimmed = end;
      // Done before `accept`, so the check sees the stop as the character behind the match. At
      // least one character remains, and a user's match is kept exactly as it matched.
      while (trimmed > start + 1 && (text[trimmed - 1] == '.' || text[trimmed - 1] == ',') &&
             rule.kind != SensitiveKind::kPattern)
        --trimmed;
      // A refused match is dropped whole: the iterator goes on after it, so this rule tries no
      // shorter piece inside it.
      if (!rule.accept(text, start, trimmed)) continue;
      if (rule.continues) trimmed = KeyContinuation(text, trimmed);
      candidates.push_back({start, trimmed, rule.kind});
    }
  }
  // The longest first where they start together; then nothing overlapping one kept.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Piece& a, const Piece& b) {
    // Length decides across the whole line, and the stable sort keeps rule order among equals,
    // which is what makes earlier rules win a tie.
    return a.end - a.start > b.end - b.start;
  });
  std::vector<Piece> kept;
  for (const Piece& c : candidates) {
    const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Piece& k) {
      return c.start < k.end && k.start < c.end;
    });
    if (!overlaps) kept.push_back(c);
  }
  // Back to reading order. Kept pieces do not overlap, so no two start together and the sort need
  // not be stable.
  std::sort(kept.begin(), kept.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
  return kept;
}

std::vector<SensitiveFind> SensitiveFinder::Find(const std::vector<TextLine>& lines) const {
  std::vector<SensitiveFind> found;
  for (const TextLine& line : lines)
    for (const Piece& piece : FindInText(line.text)) {
      // Piece offsets are bytes of line.text, and the words' offsets must refer to that same
      // string, as JoinWords sets them up.
      const Rect box = TextSpanBox(line, piece.start, piece.end);
      if (box.IsEmpty()) continue;
      found.push_back({piece.kind, line.text.substr(piece.start, piece.end - piece.start), {box}});
    }
  return found;
}

namespace {

// Counts the bytes that start a character, skipping UTF-8 continuation bytes (10xxxxxx), so a
// three-byte character weighs the same as a letter.
size_t CodePoints(const std::string& s, size_t start, size_t end) {
  size_t n = 0;
  for (size_t i = start; i < end; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
  return n;
}

}  // namespace

Rect TextSpanBox(const TextLine& line, size_t start, size_t end) {
  Rect box;
  bool any = false;
  for (const TextWord& w : line.words) {
    const size_t ws = w.offset, we = w.offset + w.text.size();
    const size_t a = std::max(start, ws), b = std::min(end, we);
    // No overlap with this word. The space between two words belongs to neither, so a span of just
    // that space gives an empty box.
    if (a >= b) continue;
    Rect part = w.box;
    const size_t total = CodePoints(w.text, 0, w.text.size());
    // Only a word that is cut needs this; one wholly covered keeps its box as read. The test of
    // total also guards the divisions.
    if (total > 0 && (a > ws || b < we)) {
      const int width = w.box.Width();
      const auto from = static_cast<int>(width * CodePoints(w.text, 0, a - ws) / total);
      // Rounded up, while `from` is rounded down, so a character's edge is not left out. For
      // characters 2 to 5 of 7 in a word 100 pixels wide, from is 200 / 7 = 28 and to is (500 + 6)
      // / 7 = 72.
      const auto to = static_cast<int>((width * CodePoints(w.text, 0, b - ws) + total - 1) / total);
      part.left = w.box.left + from;
      part.right = w.box.left + to;
    }
    // The first part is taken as it is; joining it to the default box would stretch the result
    // towards that box.
    box = any ? Rect{std::min(box.left, part.left), std::min(box.top, part.top),
                     std::max(box.right, part.right), std::max(box.bottom, part.bottom)}
              : part;
    any = true;
  }
  return box;
}

std::vector<Annotation> RedactionsFor(const std::vector<SensitiveFind>& found, int width,
                                      int height) {
  std::vector<Annotation> redactions;
  for (const SensitiveFind& f : found)
    for (const Rect& box : f.boxes) {
      // The margin is cut at the picture's edge: a box starting at x = 1 would reach -2 and starts
      // at 0 instead. A box wholly outside comes out empty and is skipped.
      const Rect r = IntersectRect(Rect{box.left - kRedactMargin, box.top - kRedactMargin,
                                        box.right + kRedactMargin, box.bottom + kRedactMargin},
                                   Rect{0, 0, width, height});
      if (r.IsEmpty()) continue;
      Annotation a;
      a.kind = AnnotationKind::kRedact;
      a.colour = kDefaultRedactColour;
      // Two opposite corners, top left and bottom right.
      a.points = {{static_cast<double>(r.left), static_cast<double>(r.top)},
                  {static_cast<double>(r.right), static_cast<double>(r.bottom)}};
      redactions.push_back(std::move(a));
    }
  return redactions;
}

std::string MaskedPreview(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    // Starting at i + 1 takes at least one byte each round, so the loop ends even on malformed
    // UTF-8.
    size_t j = i + 1;
    while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    characters.push_back(text.substr(i, j - i));
    i = j;
  }
  const std::string bullet = "\xE2\x80\xA2";
  std::string preview;
  // Counted in characters, not bytes. Under 8, two visible ends would give away too much of the
  // text.
  const bool ends = characters.size() >= 8;
  // One bullet for each hidden character: "abcdefgh" shows a, six bullets and h, while "abcdefg"
  // shows seven bullets.
  for (size_t i = 0; i < characters.size(); ++i)
    preview += ends && (i == 0 || i + 1 == characters.size()) ? characters[i] : bullet;
  return preview;
}

}  // namespace quillon
