// SPDX-License-Identifier: MIT
#include "shell/qt/font_alias.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>

namespace quillon {

namespace {

// Finds the installed family fontconfig would draw a name with, and accepts it only if the
// substituted pattern lists that family with a strong binding. The pattern is built from the name,
// expanded by substitution and defaults, matched, and then walked entry by entry to look for the
// matched family. Smart pointers own the patterns, so an early return frees them too.
struct PatternDestroyer {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

const char* FamilyOf(const FcValue& value) {
  return value.type == FcTypeString ? reinterpret_cast<const char*>(value.u.s) : nullptr;
}

}  // namespace

std::optional<std::string> MetricCompatibleFace(const std::string& face) {
  if (face.empty()) return std::nullopt;
  Pattern pattern(FcPatternCreate());
  if (!pattern ||
      !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str())))
    return std::nullopt;
  // The configuration adds the name's substitutes: metric-compatible ones with
  // the name's own strong binding, generic fallbacks weakly.
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* matched = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
    return std::nullopt;
  // The text belongs to the match pattern, so it is returned as a copy that outlives it.
  const char* drawn = reinterpret_cast<const char*>(matched);
  FcValue value;
  FcValueBinding binding = FcValueBindingWeak;
  for (int i = 0;
       FcPatternGetWithBinding(pattern.get(), FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    const char* family = FamilyOf(value);
    if (binding == FcValueBindingStrong && family && strcasecmp(family, drawn) == 0)
      return std::string(drawn);
  }
  return std::nullopt;
}

}  // namespace quillon
