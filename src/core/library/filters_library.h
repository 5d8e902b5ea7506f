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

// A named set of the image filter's ten values, each named after the document
// setting it mirrors. The members are in file order.
struct FilterPreset {
  // The name as the file stores it: bytes in code page 936 (GBK).
  std::string name;
  int Contrast = 0;
  int Bright = 0;
  int Boost = 0;
  int Gamma = 0;
  double DGamma = 0;
  int AutoLevel = 0;
  int BW = 0;
  int IContrast = 0;
  int IBright = 0;
  int IBoost = 0;

  bool operator==(const FilterPreset&) const = default;
};

inline constexpr const char* kFiltersLibraryName = "filters.lib";

// What loading filters.lib gave.
struct FiltersLibraryLoad : LibraryLoadStatus {
  std::vector<FilterPreset> presets;  // in file order
};

// Reads the file at `path`: a missing or unreadable file gives no presets and no
// message; a damaged one keeps the presets read before the damage and says so.
FiltersLibraryLoad LoadFiltersLibrary(const std::string& path);
// The same for bytes already in memory; `path` names the file in messages.
FiltersLibraryLoad ParseFiltersLibrary(std::span<const uint8_t> bytes, const std::string& path);

std::vector<uint8_t> FiltersLibraryBytes(std::span<const FilterPreset> presets);
// Writes through a temporary file renamed over `path`; the message on failure.
std::optional<std::string> SaveFiltersLibrary(const std::string& path,
                                              std::span<const FilterPreset> presets);
// Changes filters.lib under its lock, as ChangePresetsLibrary does presets.lib.
std::optional<std::string> ChangeFiltersLibrary(
    const std::string& readPath, const std::string& savePath,
    const std::function<bool(FiltersLibraryLoad&)>& change);
// Replays a window's edits of its list `known` on filters.lib under its lock
// (see EditLibraryWith); `written` gets the list written.
std::optional<std::string> EditFiltersLibrary(const std::string& readPath,
                                              const std::string& savePath,
                                              const std::vector<FilterPreset>& known,
                                              std::span<const LibraryEdit<FilterPreset>> edits,
                                              std::vector<FilterPreset>& written);

// Sets the ten image-filter settings; `PhotoFilter` and everything else stay.
void ApplyFilterPreset(const FilterPreset& preset, CaptureSettings& settings);
FilterPreset FilterPresetFromSettings(const CaptureSettings& settings, std::string storedName);

// The rows of the settings table a filter preset carries, in the file's order.
std::span<const SettingDef* const> FilterPresetSettingRows();

// The first preset whose name shows as `utf8Name`, or null.
const FilterPreset* FindFilterPreset(std::span<const FilterPreset> presets,
                                     const std::string& utf8Name);

}  // namespace quillon
