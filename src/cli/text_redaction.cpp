// SPDX-License-Identifier: MIT
#include "cli/text_redaction.h"

#include <algorithm>

#include "cli/cli_texts.h"

namespace quillon {

// Turns the two redaction options into one finder, and separately sums up finds as a line of
// counts. Kinds are parsed before patterns are compiled, and the first bad one returns its error
// with finder untouched. A request for nothing also returns no error and leaves finder alone, so
// callers must test the pointer too.
std::optional<std::string> MakeRedactionFinder(const std::optional<std::string>& kinds,
                                               const std::vector<std::string>& patterns,
                                               std::unique_ptr<SensitiveFinder>& finder) {
  std::vector<SensitiveKind> chosen;
  if (kinds) {
    std::string bad;
    std::optional<std::vector<SensitiveKind>> parsed = ParseSensitiveKinds(*kinds, bad);
    // With no offending part to name, the message shows a pair of quotes instead.
    if (!parsed)
      return "--redact-text: " + (bad.empty() ? std::string("\"\"") : bad) + ": " +
             cli_texts::kRedactKinds;
    chosen = std::move(*parsed);
  }
  std::vector<std::regex> expressions;
  for (const std::string& pattern : patterns) {
    if (pattern.empty()) return std::string("--redact-match: ") + cli_texts::kRedactEmptyPattern;
    // std::regex reports a malformed pattern by throwing; it becomes an error line here.
    try {
      expressions.emplace_back(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
      return "--redact-match: " + pattern + ": " + cli_texts::kRedactBadPattern + " (" + e.what() +
             ")";
    }
  }
  if (chosen.empty() && expressions.empty()) return std::nullopt;
  finder = std::make_unique<SensitiveFinder>(std::move(chosen), std::move(expressions));
  return std::nullopt;
}

std::string HiddenSummary(const std::vector<SensitiveFind>& found) {
  std::string summary = cli_texts::kHiddenPrefix + std::to_string(found.size()) + cli_texts::kHiddenPieces;
  const char* separator = ": ";
  // Walks the values 0 to kPattern, so a kind numbered after it would count in the total but get
  // no entry.
  for (int k = 0; k <= static_cast<int>(SensitiveKind::kPattern); ++k) {
    const auto kind = static_cast<SensitiveKind>(k);
    const auto n = std::count_if(found.begin(), found.end(),
                                 [&](const SensitiveFind& f) { return f.kind == kind; });
    if (n == 0) continue;
    summary += separator + std::to_string(n) + " " + SensitiveKindName(kind);
    separator = ", ";
  }
  return summary;
}

}  // namespace quillon
