// SPDX-License-Identifier: MIT
#include "cli/annotation_spec.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "cli/cli_texts.h"

namespace quillon {

namespace {

// How a kind takes its place: a box (X,Y,W,H), a segment (X1,Y1,X2,Y2), one
// point (X,Y) or a run of points.
enum class Form { kBox, kSegment, kPoint, kPoints };

// One row per kind: the form decides how ReadPlace reads the numbers, and the place text must
// describe that same form.
struct KindName {
  std::string_view name;
  AnnotationKind kind;
  Form form;
  const char* place;  // how the place is written, for the error line
};

constexpr KindName kKinds[] = {
    {"rect", AnnotationKind::kRectangle, Form::kBox, "X,Y,W,H"},
    {"ellipse", AnnotationKind::kEllipse, Form::kBox, "X,Y,W,H"},
    {"line", AnnotationKind::kLine, Form::kSegment, "X1,Y1,X2,Y2"},
    {"arrow", AnnotationKind::kArrow, Form::kSegment, "X1,Y1,X2,Y2"},
    {"pen", AnnotationKind::kPen, Form::kPoints, "X1,Y1,X2,Y2,…"},
    {"highlight", AnnotationKind::kHighlighter, Form::kPoints, "X1,Y1,X2,Y2,…"},
    {"text", AnnotationKind::kText, Form::kPoint, "X,Y"},
    {"step", AnnotationKind::kStep, Form::kPoint, "X,Y"},
    {"redact", AnnotationKind::kRedact, Form::kBox, "X,Y,W,H"},
};

// The quoted flag keeps a user's words apart from keywords: "bold" in quotes is never taken as the
// option bold.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits at blanks; a double-quoted run (with \" and \\ inside) may hold blanks,
// also after a key (font="Noto Sans"). A token that starts with a quote is a
// text. Returns where a quote that is never closed opens, or npos.
size_t Tokenize(const std::string& spec, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < spec.size()) {
    if (spec[i] == ' ' || spec[i] == '\t') {
      ++i;
      continue;
    }
    Token token;
    // Only the first character counts, so font="Noto Sans" becomes the text font=Noto Sans with
    // quoted false and is still read as an option.
    token.quoted = spec[i] == '"';
    // Quoted and plain runs that touch join into one token: ab"c d"e gives abc de.
    while (i < spec.size() && spec[i] != ' ' && spec[i] != '\t') {
      if (spec[i] != '"') {
        token.text += spec[i++];
        continue;
      }
      const size_t open = i;
      for (++i;; ++i) {
        // The unfinished token is dropped; the position lets the caller quote the text from the
        // open quote onwards.
        if (i >= spec.size()) return open;
        if (spec[i] == '"') break;
        // A backslash is dropped only before a quote or another backslash; before any other
        // character it stays in the text.
        if (spec[i] == '\\' && i + 1 < spec.size() && (spec[i + 1] == '"' || spec[i + 1] == '\\'))
          ++i;
        token.text += spec[i];
      }
      ++i;
    }
    tokens.push_back(std::move(token));
  }
  return std::string::npos;
}

// from_chars does not accept a leading plus, so one is removed first. The whole text must be a
// number in the range of int: an empty text, 12x and 3000000000 all fail. After a failure the
// value may still have been changed, as 12x stores 12.
bool ReadInt(std::string_view s, int& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ReadInts(std::string_view s, std::vector<int>& values) {
  while (true) {
    // Without a comma find returns npos and substr takes the rest. An empty piece, as in 1,,2 or
    // after a final comma, is refused by ReadInt.
    const size_t comma = s.find(',');
    int v = 0;
    if (!ReadInt(s.substr(0, comma), v)) return false;
    values.push_back(v);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

bool ReadColour(std::string_view s, uint32_t& colour) {
  if (s.size() != 7 || s[0] != '#') return false;
  unsigned rgb = 0;
  auto [end, ec] = std::from_chars(s.data() + 1, s.data() + 7, rgb, 16);
  if (ec != std::errc() || end != s.data() + 7) return false;
  // Swaps red and blue, so red ends up in the lowest byte: #112233 is read as 0x112233 and stored
  // as 0x332211.
  colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return true;
}

// Lines, pen strokes and steps go through the middle of the named pixel, so 10,20 becomes
// 10.5,20.5; boxes and text start at its corner.
AnnotationPoint Centre(double x, double y) { return {x + 0.5, y + 0.5}; }
AnnotationPoint Corner(double x, double y) { return {x, y}; }

// Reads the place of a kind into the annotation's points; false when it does not fit.
bool ReadPlace(const KindName& kind, std::string_view text, Annotation& a) {
  std::vector<int> v;
  if (!ReadInts(text, v)) return false;
  switch (kind.form) {
    case Form::kBox:
      if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) return false;
      // Stored as two opposite corners: 10,20,30,40 gives (10,20) and (40,60). The sums are made
      // in double because an int could overflow with a large position and size.
      a.points = {Corner(v[0], v[1]),
                  Corner(static_cast<double>(v[0]) + v[2], static_cast<double>(v[1]) + v[3])};
      return true;
    case Form::kSegment:
      if (v.size() != 4) return false;
      a.points = {Centre(v[0], v[1]), Centre(v[2], v[3])};
      return true;
    case Form::kPoint:
      if (v.size() != 2) return false;
      a.points = {kind.kind == AnnotationKind::kText ? Corner(v[0], v[1]) : Centre(v[0], v[1])};
      return true;
    case Form::kPoints:
      // A single point is accepted, an odd count is not. The points are appended, so the
      // annotation must come in without any.
      if (v.size() < 2 || v.size() % 2 != 0) return false;
      for (size_t i = 0; i < v.size(); i += 2) a.points.push_back(Centre(v[i], v[i + 1]));
      return true;
  }
  return false;
}

std::string Problem(const std::string& spec, const std::string& part, const std::string& what) {
  return "--annotate \"" + spec + "\": cannot read \"" + part + "\": " + what;
}

}  // namespace

// Returns nothing on success and otherwise the error line. The result is built in a local
// annotation and moved to out only at the end, so a failed spec leaves out unchanged. seedGiven
// has no such guarantee and counts only after success.
std::optional<std::string> ParseAnnotationSpec(const std::string& spec, Annotation& out,
                                               bool& seedGiven) {
  std::vector<Token> tokens;
  const size_t unclosed = Tokenize(spec, tokens);
  if (unclosed != std::string::npos)
    return Problem(spec, spec.substr(unclosed), cli_texts::kAnnotateUnclosedQuote);
  if (tokens.empty()) return Problem(spec, spec, cli_texts::kAnnotateKinds);
  const KindName* kind = nullptr;
  // The pointer refers to the constant table, so it stays valid for the messages further down.
  for (const KindName& k : kKinds)
    if (!tokens[0].quoted && tokens[0].text == k.name) kind = &k;
  if (!kind) return Problem(spec, tokens[0].text, cli_texts::kAnnotateKinds);

  Annotation a;
  a.kind = kind->kind;
  // Only a default by kind; a color= option later in the spec replaces it.
  a.colour = a.kind == AnnotationKind::kRedact ? kDefaultRedactColour : kDefaultAnnotationColour;
  if (tokens.size() < 2 || !ReadPlace(*kind, tokens[1].text, a))
    return Problem(spec, tokens.size() < 2 ? spec : tokens[1].text,
                   std::string(kind->name) + " " + cli_texts::kAnnotateWants + " " + kind->place +
                       (kind->form == Form::kBox ? cli_texts::kAnnotatePositiveSize : ""));
  size_t next = 2;
  if (a.kind == AnnotationKind::kText) {
    // The words must be quoted and not empty, so a forgotten text is reported here instead of the
    // next option being taken for it.
    if (tokens.size() < 3 || !tokens[2].quoted || tokens[2].text.empty())
      return Problem(spec, tokens.size() < 3 ? spec : tokens[2].text, cli_texts::kAnnotateWords);
    a.text = tokens[2].text;
    next = 3;
  }

  seedGiven = false;
  // Zero means that no size was given, which is possible because size= accepts only 1 to 1000.
  int size = 0;
  for (size_t i = next; i < tokens.size(); ++i) {
    const std::string& t = tokens[i].text;
    const size_t eq = t.find('=');
    // A quoted token gets an empty key and so matches no option. Without an equals sign the key is
    // the whole token, which is why each key=value branch also tests eq.
    const std::string key = tokens[i].quoted ? "" : t.substr(0, eq);
    // Split at the first equals sign only, so font=A=B names the font A=B. An option given twice
    // keeps its last value.
    const std::string_view value =
        eq == std::string::npos ? std::string_view() : std::string_view(t).substr(eq + 1);
    int number = 0;
    if (key == "color" && eq != std::string::npos) {
      if (!ReadColour(value, a.colour)) return Problem(spec, t, cli_texts::kAnnotateColour);
    } else if (key == "width" && eq != std::string::npos) {
      if (!ReadInt(value, number) || number < kMinAnnotationWidth || number > kMaxAnnotationWidth)
        return Problem(spec, t, cli_texts::kAnnotateWidth);
      a.width = number;
    } else if (key == "size" && eq != std::string::npos && a.kind == AnnotationKind::kText) {
      if (!ReadInt(value, size) || size < 1 || size > 1000)
        return Problem(spec, t, cli_texts::kAnnotateSize);
    } else if (key == "font" && eq != std::string::npos && a.kind == AnnotationKind::kText) {
      a.font.faceName = std::string(value);
    } else if ((t == "bold" || t == "italic") && a.kind == AnnotationKind::kText &&
               !tokens[i].quoted) {
      if (t == "bold")
        a.font.weight = 700;
      else
        a.font.italic = true;
    } else if (t == "pixelate" && a.kind == AnnotationKind::kRedact && !tokens[i].quoted) {
      a.pixelate = true;
    } else if (key == "seed" && eq != std::string::npos && a.kind == AnnotationKind::kRedact) {
      unsigned seed = 0;
      // Reading into an unsigned number refuses a minus sign as well as values that are too large.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return Problem(spec, t, cli_texts::kAnnotateSeed);
      a.seed = seed;
      seedGiven = true;
    } else {
      // Options of another kind end here too, such as pixelate on a rect or size= on a line.
      return Problem(spec, t,
                     std::string(cli_texts::kAnnotateOptions) + " " + std::string(kind->name) +
                         cli_texts::kAnnotateSeeHelp);
    }
  }
  // Decided after the loop because width= may come after the text's other options; an explicit
  // size wins over the height derived from the width.
  if (a.kind == AnnotationKind::kText)
    a.font.pixelHeight = size > 0 ? size : a.width * kTextHeightPerWidth;
  out = std::move(a);
  return std::nullopt;
}

}  // namespace quillon
