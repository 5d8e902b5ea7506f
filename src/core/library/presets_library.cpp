// SPDX-License-Identifier: MIT
#include "library/presets_library.h"

#include <array>
#include <cstdint>

#include "library/library_record.h"

namespace quillon {

namespace {

using P = SettingsPreset;
using S = CaptureSettings;
using F = RecordField<SettingsPreset>;

// The 23 values in file order; buttonize came with version 11, feather with 12.
constexpr std::array<F, 23> kFields = {
    F::Int(&P::Border, &S::Border),
    F::Int(&P::Shadow, &S::Shadow),
    F::Int(&P::Sharpen, &S::Sharpen),
    F::Int(&P::Value, &S::Value),
    F::Int(&P::Resize, &S::Resize),
    F::Int(&P::Type, &S::Type),
    F::Int(&P::Percent, &S::Percent),
    F::Int(&P::Width, &S::Width),
    F::Int(&P::Height, &S::Height),
    F::Int(&P::Filter, &S::Filter),
    F::Int(&P::PhotoFilter, &S::PhotoFilter),
    F::Int(&P::Contrast, &S::Contrast),
    F::Int(&P::Bright, &S::Bright),
    F::Int(&P::Boost, &S::Boost),
    F::Int(&P::Gamma, &S::Gamma),
    F::Real(&P::DGamma, &S::DGamma),
    F::Int(&P::AutoLevel, &S::AutoLevel),
    F::Int(&P::BW, &S::BW),
    F::Int(&P::IContrast, &S::IContrast),
    F::Int(&P::IBright, &S::IBright),
    F::Int(&P::IBoost, &S::IBoost),
    F::Int(&P::Butonize, &S::Butonize, 11),
    F::Int(&P::Feather, &S::Feather, 12),
};

// A first word below this is a version marker; otherwise it is the count of
// a version-10 file, which had no marker.
constexpr int kFirstMarker = -11;
// Lies below the 11 and 12 given in kFields for Butonize and Feather, the two values an unmarked
// file predates.
constexpr int kUnmarkedVersion = 10;

}  // namespace

PresetsLibraryLoad ParsePresetsLibrary(std::span<const uint8_t> bytes, const std::string& path) {
  PresetsLibraryLoad load;
  // Set before the first read, so bytes that turn out damaged still count as an opened file and
  // the message alone tells of the damage.
  load.opened = true;
  ArchiveReader in(bytes);
  int first = 0;
  // Fails on empty input or fewer than four bytes; the result then has no presets and version
  // stays 0, since no header was read.
  if (!in.ReadInt32(first)) {
    load.message = DamagedLibraryMessage(path, 0);
    return load;
  }
  load.version = kUnmarkedVersion;
  // A marker is the negated version, so -11 itself already takes the path below, while a first
  // word of 3 means three records that follow at once.
  if (first > kFirstMarker) {
    // The count has already been taken from the stream as `first`, so it is handed over instead of
    // being read again.
    ReadRecords(in, kFields, load.version, first, path, load.presets, load);
    return load;
  }
  // Widened: the marker's negation does not fit an int for INT_MIN.
  const int64_t version = -static_cast<int64_t>(first);
  // The cap is applied while the value is still 64 bits wide, so the cast always fits: -11 gives
  // 11, -12 gives 12, and both -20 and INT_MIN end as 12.
  load.version =
      version > kPresetsLibraryVersion ? kPresetsLibraryVersion : static_cast<int>(version);
  ReadCountedRecords(in, kFields, load.version, path, load.presets, load);
  return load;
}

PresetsLibraryLoad LoadPresetsLibrary(const std::string& path) {
  return LoadLibraryWith(path, &ParsePresetsLibrary);
}

std::vector<uint8_t> PresetsLibraryBytes(std::span<const SettingsPreset> presets) {
  ArchiveWriter out;
  // The marker must come first: -12 is at or below kFirstMarker, so ParsePresetsLibrary negates it
  // back to 12 and then expects the count.
  out.WriteInt32(-kPresetsLibraryVersion);
  WriteCountedRecords(out, kFields, presets);
  return out.Take();
}

std::optional<std::string> SavePresetsLibrary(const std::string& path,
                                              std::span<const SettingsPreset> presets) {
  return SaveLibraryFile(path, PresetsLibraryBytes(presets));
}

std::optional<std::string> ChangePresetsLibrary(
    const std::string& readPath, const std::string& savePath,
    const std::function<bool(PresetsLibraryLoad&)>& change) {
  // Parser and writer go in as a pair and must agree on the format, because what one change writes
  // is what the next one reads.
  return ChangeLibraryWith(readPath, savePath, &ParsePresetsLibrary, &PresetsLibraryBytes,
                           &PresetsLibraryLoad::presets, change);
}

void ApplyPreset(const SettingsPreset& preset, CaptureSettings& settings) {
  // kFields has no entry for the name, so only the values reach the settings.
  ApplyFields(kFields, preset, settings);
}

SettingsPreset PresetFromSettings(const CaptureSettings& settings, std::string storedName) {
  return TakeFields(kFields, settings, std::move(storedName));
}

std::span<const SettingDef* const> PresetSettingRows() {
  // Static because the returned span only refers to the rows; a plain local would leave it
  // dangling.
  static const auto rows = SettingRowsOf(kFields);
  return rows;
}

const SettingsPreset* FindPreset(std::span<const SettingsPreset> presets,
                                 const std::string& utf8Name) {
  // The result points into the caller's list, so it is good only while that list stays alive and
  // unchanged.
  return FindByName(presets, utf8Name);
}

std::optional<std::string> EditPresetsLibrary(const std::string& readPath,
                                              const std::string& savePath,
                                              const std::vector<SettingsPreset>& known,
                                              std::span<const LibraryEdit<SettingsPreset>> edits,
                                              std::vector<SettingsPreset>& written) {
  return EditLibraryWith(readPath, savePath, &ParsePresetsLibrary, &PresetsLibraryBytes,
                         &PresetsLibraryLoad::presets, known, edits, written);
}

}  // namespace quillon
