// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quillon {

class Profile;

// The caption font as a Windows LOGFONT holds it.
struct LogFont {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // at most kMaxFaceNameChars characters
  bool operator==(const LogFont&) const = default;
};

inline constexpr size_t kMaxFaceNameChars = 31;

// Every user setting of the capture document. Each member is named after its
// profile value; the table below says where it is stored and its default.
struct CaptureSettings {
  int Restore{};
  int Clipboard{};
  int Disk{};
  std::string Filename;
  int JPG{};
  int Border{};
  int Butonize{};  // spelt so on purpose: the profile value and preset field are named so
  int Feather{};
  int Shadow{};
  int Sharpen{};
  int Resize{};
  int Drag{};
  int DragType{};
  int Type{};
  int Percent{};
  int Width{};
  int Height{};
  int Filter{};
  int Value{};
  int BackColor{};  // COLORREF 0x00BBGGRR
  int PhotoFilter{};
  int AutoLevel{};
  int Gamma{};
  double DGamma{};
  int BW{};
  int Boost{};
  int IBoost{};
  int Contrast{};
  int IContrast{};
  int Bright{};
  int IBright{};
  int Wait{};  // milliseconds; used through CaptureDelayMs
  int Shade{};

  LogFont m_lfCaption;
  int m_bCaptionBold{};
  int m_bCaptionItalic{};
  double m_dCaptionSize{};
  int m_nCaptionAlign{};  // 0 left, 1 centre, 2 right

  bool operator==(const CaptureSettings&) const = default;
};

// "Wait" as a capture uses it: the stored value limited to what the settings
// dialog allows, 0..10000 ms, so a profile's 2147483647 never makes a capture
// sleep for weeks. The stored value is kept as it is.
inline constexpr int kMaxCaptureDelayMs = 10000;
constexpr int CaptureDelayMs(int wait) {
  return wait < 0 ? 0 : wait > kMaxCaptureDelayMs ? kMaxCaptureDelayMs : wait;
}

enum class SettingKind {
  kFlag,      // int, 0 off, nonzero on
  kInt,       // int
  kColour,    // int holding a COLORREF
  kString,    // std::string
  kGamma,     // double in memory, x 100 as an unsigned integer in the profile
  kSize,      // double in memory, an unsigned integer in the profile
  kFontInt,   // an int field of the LOGFONT: read, never written
  kFontName,  // the LOGFONT's face name
  kItalic,    // m_bCaptionItalic, also the LOGFONT's italic byte
};

using SettingMember = std::variant<int CaptureSettings::*, double CaptureSettings::*,
                                   std::string CaptureSettings::*, int LogFont::*,
                                   std::string LogFont::*>;

// One row of the settings table.
struct SettingDef {
  const char* section;
  const char* value;
  SettingKind kind;
  int defaultInt;           // the profile's default for numeric kinds
  const char* defaultText;  // the default for strings; null for "Filename"
  SettingMember member;

  std::string Key() const { return std::string(section) + "/" + value; }
};

// The one table of settings, in the order they are read and written.
std::span<const SettingDef> SettingsTable();

// The row of "Section/Value" (exact case), or null.
const SettingDef* FindSetting(std::string_view key);

// The default automatic-save name in a folder.
std::string DefaultAutoSaveName(const std::string& autoSaveFolder);

// Sets every setting to the table's default.
void ApplyDefaultSettings(CaptureSettings& settings, const std::string& autoSaveFolder);

// Reads every setting from the profile; absent values take the table's defaults.
void LoadSettings(CaptureSettings& settings, const Profile& profile,
                  const std::string& autoSaveFolder);

// Writes every setting back, except the LOGFONT values that are only read.
void SaveSettings(const CaptureSettings& settings, Profile& profile);

// Sets one setting from text as a user types it ("1", "0x00FF00", "1.8", a
// name). Returns an error message, or nothing on success.
std::optional<std::string> SetSettingFromText(CaptureSettings& settings, const SettingDef& def,
                                              std::string_view text);

// The setting's current value as text (the form SetSettingFromText reads).
std::string SettingToText(const CaptureSettings& settings, const SettingDef& def);

// A double as the profile's 32-bit integer: truncated toward zero, wrapped to
// 32 bits as the stored word is; not-a-number gives 0.
int TruncateToProfileInt(double value);

}  // namespace quillon
