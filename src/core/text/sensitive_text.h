// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "annotations/annotation.h"
#include "platform/rect.h"
#include "text/text_reader.h"

namespace quillon {

// What a piece of text is hidden as. Each kind but kPattern has a name the
// command line and the window use.
enum class SensitiveKind : int {
  kEmail,           // an e-mail address
  kIpAddress,       // an IPv4 or IPv6 address
  kUrlCredentials,  // a URL with a user and password in it
  kKey,             // an access key, token or password
  kCardNumber,      // a payment card number
  kPhone,           // a telephone number
  kPattern,         // a match of the user's own expression
};

inline constexpr SensitiveKind kNamedSensitiveKinds[] = {
    SensitiveKind::kEmail, SensitiveKind::kIpAddress, SensitiveKind::kUrlCredentials,
    SensitiveKind::kKey,   SensitiveKind::kCardNumber, SensitiveKind::kPhone};

// "email", "ip", "url", "key", "card", "phone", "match".
const char* SensitiveKindName(SensitiveKind kind);

// "all" or a comma list of kind names; nothing, with the part that is not a
// kind in `bad`, when one is not.
std::optional<std::vector<SensitiveKind>> ParseSensitiveKinds(const std::string& text,
                                                              std::string& bad);

// One sensitive piece found: what it is, its text as read, and its boxes in
// picture pixels (one for each line it is on, over the words or the part of a
// word it covers).
struct SensitiveFind {
  SensitiveKind kind = SensitiveKind::kPattern;
  std::string text;
  std::vector<Rect> boxes;
};

// Finds the kinds asked for, and the matches of the patterns, in the lines
// read. What reading gets wrong is allowed for: spaces inside, a dot read as
// a comma, O and l read for 0 and 1, a card number that fails its check digit
// but is grouped as one. Pieces never overlap; the longer one wins.
class SensitiveFinder {
 public:
  SensitiveFinder(std::vector<SensitiveKind> kinds, std::vector<std::regex> patterns);
  std::vector<SensitiveFind> Find(const std::vector<TextLine>& lines) const;
  // The pieces in one line's text: byte ranges and kinds.
  struct Piece {
    size_t start;
    size_t end;
    SensitiveKind kind;
  };
  std::vector<Piece> FindInText(const std::string& text) const;

 private:
  struct Rule {
    SensitiveKind kind;
    std::regex expression;
    int group;  // the part of the match that is hidden
    bool (*accept)(const std::string& text, size_t start, size_t end);
    // A key read with a space inside goes on over the next word when that
    // looks like more of it.
    bool continues = false;
  };
  std::vector<Rule> m_rules;
};

// The box of bytes [start, end) of a line's text: the words it covers, a part
// of a word in proportion to its characters. Empty when it covers no word.
Rect TextSpanBox(const TextLine& line, size_t start, size_t end);

// A preview that does not show the text: its first and last characters with
// bullets between (all bullets when it is short).
std::string MaskedPreview(const std::string& text);

// A hidden box reaches this far past the text's box on every side, so the
// edges of the letters go too.
inline constexpr int kRedactMargin = 3;

// The solid redactions (one per box, with the margin, inside the width x
// height picture) that hide what was found; points in picture pixels.
std::vector<Annotation> RedactionsFor(const std::vector<SensitiveFind>& found, int width,
                                      int height);

}  // namespace quillon
