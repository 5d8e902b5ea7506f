// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/capture_settings.h"
#include "library/library_file.h"

namespace quillon {

// A named snapshot of every setting that changes how a capture is processed.
// Each value is named after the document setting it mirrors and is stored and
// applied as it is, without range checks. The members are in file order.
struct SettingsPreset {
  // The name as the file stores it: bytes in code page 936 (GBK). Use
  // AnsiNameToUtf8 to show it and Utf8ToAnsiName to set it from typed text.
  std::string name;
  int Border = 0;
  int Shadow = 0;
  int Sharpen = 0;
  int Value = 0;  // sharpen amount
  int Resize = 0;
  int Type = 0;     // resize rule
  int Percent = 0;  // a 32-bit unsigned word in the file
  int Width = 0;    // a 32-bit unsigned word in the file
  int Height = 0;   // a 32-bit unsigned word in the file
  int Filter = 0;   // resampling filter
  int PhotoFilter = 0;
  int Contrast = 0;
  int Bright = 0;
  int Boost = 0;
  int Gamma = 0;
  double DGamma = 0;  // the gamma itself (1.8), not the profile's x 100 form
  int AutoLevel = 0;
  int BW = 0;
  int IContrast = 0;
  int IBright = 0;
  int IBoost = 0;
  int Butonize = 0;  // version 11 and later
  int Feather = 0;   // version 12

  bool operator==(const SettingsPreset&) const = default;
};

inline constexpr const char* kPresetsLibraryName = "presets.lib";

// The version the program writes; files with a marker below -12 read as 12.
inline constexpr int kPresetsLibraryVersion = 12;

// What loading presets.lib gave.
struct PresetsLibraryLoad : LibraryLoadStatus {
  std::vector<SettingsPreset> presets;  // in file order
  int version = 0;                      // 10, 11 or 12 once the header was read
};

// Reads the file at `path`. A missing or unreadable file gives no presets and
// no message; a damaged one keeps the presets read before the damage and says so.
PresetsLibraryLoad LoadPresetsLibrary(const std::string& path);
// The same for the file's bytes already in memory; `path` names it in messages.
PresetsLibraryLoad ParsePresetsLibrary(std::span<const uint8_t> bytes, const std::string& path);

// The file's bytes for a list of presets: always version 12.
std::vector<uint8_t> PresetsLibraryBytes(std::span<const SettingsPreset> presets);
// Writes the list to `path` through a temporary file renamed over it, so a
// failed write leaves the previous file as it was. Returns the message that
// says why it failed (naming the file), or nothing on success.
std::optional<std::string> SavePresetsLibrary(const std::string& path,
                                              std::span<const SettingsPreset> presets);

// Changes presets.lib under its lock: `change` edits the latest presets (from
// `savePath`, or `readPath` while no saved copy exists; false leaves the file
// alone) and they are written to `savePath`. The message on failure, naming
// the file (a lock not had within kLibraryLockTimeout is one), nothing otherwise.
std::optional<std::string> ChangePresetsLibrary(
    const std::string& readPath, const std::string& savePath,
    const std::function<bool(PresetsLibraryLoad&)>& change);
// Replays a window's edits of its list `known` on presets.lib under its lock
// (see EditLibraryWith); `written` gets the list written.
std::optional<std::string> EditPresetsLibrary(const std::string& readPath,
                                              const std::string& savePath,
                                              const std::vector<SettingsPreset>& known,
                                              std::span<const LibraryEdit<SettingsPreset>> edits,
                                              std::vector<SettingsPreset>& written);

// Sets the 23 settings a preset carries; every other setting is left alone.
void ApplyPreset(const SettingsPreset& preset, CaptureSettings& settings);
// A preset of the settings' current values under a stored name (code page 936).
SettingsPreset PresetFromSettings(const CaptureSettings& settings, std::string storedName);

// The rows of the settings table a preset carries, in the file's order.
std::span<const SettingDef* const> PresetSettingRows();

// The first preset whose name shows as `utf8Name`, or null.
const SettingsPreset* FindPreset(std::span<const SettingsPreset> presets,
                                 const std::string& utf8Name);

}  // namespace quillon
