// SPDX-License-Identifier: MIT
#include "document/capture_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/memory_profile.h"
#include "platform/profile.h"

namespace quillon {

namespace {

using S = CaptureSettings;
using K = SettingKind;

// Ties each stored setting to its member through one table, which loading, saving, lookup by key
// and conversion to and from text all share. A row holds the section, the value name, the kind,
// the default number, the default text and the member. The kind picks the conversion and must fit
// the member's type, because the accessors below use std::get, which throws on a mismatch.
// Defaults are in the stored form: DGamma's 180 means 1.8.
const SettingDef kSettings[] = {
    {"Auto", "Restore", K::kFlag, 1, nullptr, &S::Restore},
    {"Send", "Clipboard", K::kFlag, 1, nullptr, &S::Clipboard},
    {"Send", "Disk", K::kFlag, 0, nullptr, &S::Disk},
    {"Disk", "Filename", K::kString, 0, nullptr, &S::Filename},
    {"Settings", "JPG", K::kInt, 80, nullptr, &S::JPG},
    {"Settings", "Border", K::kFlag, 0, nullptr, &S::Border},
    {"Settings", "Butonize", K::kFlag, 0, nullptr, &S::Butonize},
    {"Settings", "Feather", K::kFlag, 0, nullptr, &S::Feather},
    {"Settings", "Shadow", K::kFlag, 0, nullptr, &S::Shadow},
    {"Settings", "Sharpen", K::kFlag, 0, nullptr, &S::Sharpen},
    {"Settings", "Resize", K::kFlag, 0, nullptr, &S::Resize},
    {"Settings", "Drag", K::kFlag, 1, nullptr, &S::Drag},
    {"Settings", "DragType", K::kInt, 0, nullptr, &S::DragType},
    {"Resize", "Type", K::kInt, 0, nullptr, &S::Type},
    {"Resize", "Percent", K::kInt, 50, nullptr, &S::Percent},
    {"Resize", "Width", K::kInt, 320, nullptr, &S::Width},
    {"Resize", "Height", K::kInt, 200, nullptr, &S::Height},
    {"Resize", "Filter", K::kInt, 0, nullptr, &S::Filter},
    {"Sharpen", "Value", K::kInt, 25, nullptr, &S::Value},
    {"Settings", "BackColor", K::kColour, 0xFFFFFF, nullptr, &S::BackColor},
    {"Settings", "PhotoFilter", K::kFlag, 0, nullptr, &S::PhotoFilter},
    {"Settings", "AutoLevel", K::kFlag, 0, nullptr, &S::AutoLevel},
    {"Settings", "Gamma", K::kFlag, 0, nullptr, &S::Gamma},
    {"Settings", "DGamma", K::kGamma, 180, nullptr, &S::DGamma},
    {"Settings", "BW", K::kFlag, 0, nullptr, &S::BW},
    {"Settings", "Boost", K::kFlag, 0, nullptr, &S::Boost},
    {"Settings", "IBoost", K::kInt, 0, nullptr, &S::IBoost},
    {"Settings", "Contrast", K::kFlag, 1, nullptr, &S::Contrast},
    {"Settings", "IContrast", K::kInt, 20, nullptr, &S::IContrast},
    {"Settings", "Bright", K::kFlag, 0, nullptr, &S::Bright},
    {"Settings", "IBright", K::kInt, 0, nullptr, &S::IBright},
    {"Settings", "Wait", K::kInt, 500, nullptr, &S::Wait},
    {"Settings", "Shade", K::kFlag, 0, nullptr, &S::Shade},
    {"Font", "Height", K::kFontInt, 20, nullptr, &LogFont::lfHeight},
    {"Font", "Width", K::kFontInt, 0, nullptr, &LogFont::lfWidth},
    {"Font", "Escape", K::kFontInt, 0, nullptr, &LogFont::lfEscapement},
    {"Font", "Orient", K::kFontInt, 0, nullptr, &LogFont::lfOrientation},
    {"Font", "Weight", K::kFontInt, 400, nullptr, &LogFont::lfWeight},
    {"Font", "Italic", K::kItalic, 0, nullptr, &S::m_bCaptionItalic},
    {"Font", "Name", K::kFontName, 0, "Arial", &LogFont::lfFaceName},
    {"Font", "Bold", K::kFlag, 0, nullptr, &S::m_bCaptionBold},
    {"Font", "Size", K::kSize, 11, nullptr, &S::m_dCaptionSize},
    {"Font", "Align", K::kInt, 0, nullptr, &S::m_nCaptionAlign},
};

// The first `count` characters of a UTF-8 string (never cutting inside one).
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t i = 0;
  // Each round takes one lead byte and the continuation bytes (10xxxxxx) after it: two characters
  // of "aéb" are three bytes. A shorter text is returned whole.
  for (size_t chars = 0; i < text.size() && chars < count; ++chars) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// The member pointer leads either into the caption's LogFont or into the settings themselves, so
// the font is tried first.
int& IntMember(CaptureSettings& s, const SettingDef& d) {
  if (auto p = std::get_if<int LogFont::*>(&d.member)) return s.m_lfCaption.*(*p);
  return s.*std::get<int CaptureSettings::*>(d.member);
}
int IntMember(const CaptureSettings& s, const SettingDef& d) {
  // The cast only shares the lookup above; nothing is written through it.
  return IntMember(const_cast<CaptureSettings&>(s), d);
}
double& DoubleMember(CaptureSettings& s, const SettingDef& d) {
  return s.*std::get<double CaptureSettings::*>(d.member);
}
std::string& StringMember(CaptureSettings& s, const SettingDef& d) {
  if (auto p = std::get_if<std::string LogFont::*>(&d.member)) return s.m_lfCaption.*(*p);
  return s.*std::get<std::string CaptureSettings::*>(d.member);
}
const std::string& StringMember(const CaptureSettings& s, const SettingDef& d) {
  // The result refers into `s` and is valid only as long as `s` is.
  return StringMember(const_cast<CaptureSettings&>(s), d);
}

// Takes a number in its stored form. Flags are kept as given, not reduced to 0 or 1.
void AssignInt(CaptureSettings& s, const SettingDef& d, int value) {
  switch (d.kind) {
    case K::kGamma:
      // Stored in hundredths and read as unsigned: 180 becomes 1.8, and a stored -1 becomes a
      // large positive number, not a negative gamma.
      DoubleMember(s, d) = static_cast<unsigned int>(value) * 0.01;
      break;
    case K::kSize:
      DoubleMember(s, d) = static_cast<unsigned int>(value);
      break;
    case K::kItalic:
      IntMember(s, d) = value;
      // The italic setting lives in two places; both are set here so that the font agrees with
      // m_bCaptionItalic.
      s.m_lfCaption.lfItalic = static_cast<uint8_t>(value & 0xFF);
      break;
    default:
      IntMember(s, d) = value;
      break;
  }
}

void AssignText(CaptureSettings& s, const SettingDef& d, const std::string& text) {
  // Only the face name is shortened; other texts are kept at full length.
  StringMember(s, d) = d.kind == K::kFontName ? FirstCharacters(text, kMaxFaceNameChars) : text;
}

bool IsText(const SettingDef& d) { return d.kind == K::kString || d.kind == K::kFontName; }

// Reads decimal or 0x-prefixed hexadecimal and leaves `out` alone on failure. The sign and the
// prefix are taken off by hand because std::from_chars accepts neither '+' nor "0x".
bool ParseInt(std::string_view text, int& out) {
  int base = 10;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // A bare "0x" is too short to count as a prefix; it is parsed as decimal and fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up, so "12px" is refused instead of being read as 12.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (negative) value = -value;
  // Both signed and unsigned 32-bit numbers are accepted; the upper half wraps below, so
  // "0xFFFFFFFF" gives -1.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
    return false;
  out = static_cast<int>(static_cast<uint32_t>(value));
  return true;
}

// The whole text must be a number with a decimal point, whatever the locale. std::from_chars also
// reads "inf" and "nan", which the finite check refuses.
bool ParseDouble(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
         std::isfinite(out);
}

}  // namespace

std::span<const SettingDef> SettingsTable() { return kSettings; }

// The key must match exactly; null means there is no such setting. The result points into the
// static table and never goes stale.
const SettingDef* FindSetting(std::string_view key) {
  for (const SettingDef& d : kSettings)
    if (d.Key() == key) return &d;
  return nullptr;
}

std::string DefaultAutoSaveName(const std::string& autoSaveFolder) {
  return autoSaveFolder + "/" + "snap1.bmp";
}

// Drops the fraction and keeps the low 32 bits: 4294967295.0 is stored as -1, which AssignInt's
// unsigned cast turns back into 4294967295. NaN gives 0.
int TruncateToProfileInt(double value) {
  if (std::isnan(value)) return 0;
  double t = std::trunc(value);
  // Just inside the range of int64_t, since converting a double beyond it is undefined.
  constexpr double kLow = -9.2e18;
  constexpr double kHigh = 9.2e18;
  int64_t wide = t < kLow ? static_cast<int64_t>(kLow) : t > kHigh ? static_cast<int64_t>(kHigh)
                                                                    : static_cast<int64_t>(t);
  return static_cast<int>(static_cast<uint32_t>(wide));
}

void LoadSettings(CaptureSettings& s, const Profile& profile, const std::string& autoSaveFolder) {
  // Font members without a row in the table, such as lfUnderline and lfStrikeOut, get LogFont's
  // own defaults instead of keeping earlier values.
  s.m_lfCaption = LogFont{};
  for (const SettingDef& d : kSettings) {
    if (IsText(d)) {
      // Of the text rows only the automatic-save name has no default text, because its default
      // depends on the folder.
      std::string def = d.defaultText ? d.defaultText : DefaultAutoSaveName(autoSaveFolder);
      AssignText(s, d, profile.GetProfileString(d.section, d.value, def));
    } else {
      AssignInt(s, d, profile.GetProfileInt(d.section, d.value, d.defaultInt));
    }
  }
  s.m_lfCaption.lfPitchAndFamily = 0x20;
}

void ApplyDefaultSettings(CaptureSettings& settings, const std::string& autoSaveFolder) {
  // Nothing has been written to this new profile, so each read falls back to the table's default
  // and the defaults pass through the same conversions as stored values.
  LoadSettings(settings, MemoryProfile(), autoSaveFolder);
}

void SaveSettings(const CaptureSettings& s, Profile& profile) {
  for (const SettingDef& d : kSettings) {
    switch (d.kind) {
      // These font numbers are read from the profile but not written back, so a change to them
      // lasts only as long as the settings object.
      case K::kFontInt:
        break;
      case K::kString:
      case K::kFontName:
        profile.WriteProfileString(d.section, d.value, StringMember(s, d));
        break;
      case K::kGamma:
        // Back to hundredths, with anything finer cut off: 2.125 is stored as 212.
        profile.WriteProfileInt(d.section, d.value,
                                TruncateToProfileInt(s.*std::get<double S::*>(d.member) * 100));
        break;
      case K::kSize:
        // Stored as a whole number: a size of 11.5 comes back as 11 at the next load.
        profile.WriteProfileInt(d.section, d.value,
                                TruncateToProfileInt(s.*std::get<double S::*>(d.member)));
        break;
      default:
        profile.WriteProfileInt(d.section, d.value, IntMember(s, d));
        break;
    }
  }
}

// Returns nothing on success, else a message that starts with the key; a refused text leaves the
// setting unchanged.
std::optional<std::string> SetSettingFromText(CaptureSettings& s, const SettingDef& d,
                                              std::string_view text) {
  if (IsText(d)) {
    AssignText(s, d, std::string(text));
    return std::nullopt;
  }
  // The text gives the real value, not the stored form: "1.8" sets a gamma of 1.8, where the
  // profile holds 180. AssignInt is bypassed, so fractions survive until the settings are saved.
  if (d.kind == K::kGamma || d.kind == K::kSize) {
    double value = 0;
    if (!ParseDouble(text, value) || value < 0)
      return d.Key() + ": '" + std::string(text) + "' is not a number of 0 or more";
    DoubleMember(s, d) = value;
    return std::nullopt;
  }
  int value = 0;
  if (!ParseInt(text, value)) return d.Key() + ": '" + std::string(text) + "' is not an integer";
  AssignInt(s, d, value);
  return std::nullopt;
}

// Writes the form that SetSettingFromText reads.
std::string SettingToText(const CaptureSettings& s, const SettingDef& d) {
  if (IsText(d)) return StringMember(s, d);
  if (d.kind == K::kGamma || d.kind == K::kSize) {
    char buffer[64];
    // The shortest digits that read back as the same double, so 1.8 comes out as "1.8".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer,
                                   s.*std::get<double S::*>(d.member));
    return ec == std::errc() ? std::string(buffer, end) : "0";
  }
  if (d.kind == K::kColour) {
    char buffer[16];
    // Padded to six digits, so 255 gives "0x0000FF"; ParseInt takes the prefix back. Even eight
    // digits fit the buffer.
    std::snprintf(buffer, sizeof buffer, "0x%06X", static_cast<unsigned>(IntMember(s, d)));
    return buffer;
  }
  return std::to_string(IntMember(s, d));
}

}  // namespace quillon
