// SPDX-License-Identifier: MIT
#include "library/filters_library.h"

#include <array>

#include "library/library_record.h"

namespace quillon {

namespace {

using P = FilterPreset;
using S = CaptureSettings;
using F = RecordField<FilterPreset>;

// The ten values in file order.
constexpr std::array<F, 10> kFields = {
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
};

// The file has a single layout and no version marker.
constexpr int kLayout = 0;

}  // namespace

// Sets opened before reading, so that even damaged bytes count as an existing file and
// EditLibraryWith does not put the editor's own list in their place. The load is passed twice, as
// the list to fill and as the status that takes a damage message. Bytes after the last counted
// record are ignored.
FiltersLibraryLoad ParseFiltersLibrary(std::span<const uint8_t> bytes, const std::string& path) {
  FiltersLibraryLoad load;
  load.opened = true;
  ArchiveReader in(bytes);
  ReadCountedRecords(in, kFields, kLayout, path, load.presets, load);
  return load;
}

FiltersLibraryLoad LoadFiltersLibrary(const std::string& path) {
  return LoadLibraryWith(path, &ParseFiltersLibrary);
}

// Four bytes of count, then per preset its name with prefix and 44 bytes of values (nine ints and
// one double). A preset with a five-byte name takes 1 + 5 + 44 = 50 bytes.
std::vector<uint8_t> FiltersLibraryBytes(std::span<const FilterPreset> presets) {
  ArchiveWriter out;
  WriteCountedRecords(out, kFields, presets);
  return out.Take();
}

// Replaces the whole file without looking at what it holds now. A change that depends on the
// present contents belongs in ChangeFiltersLibrary, which keeps the lock from the read to the
// write.
std::optional<std::string> SaveFiltersLibrary(const std::string& path,
                                              std::span<const FilterPreset> presets) {
  return SaveLibraryFile(path, FiltersLibraryBytes(presets));
}

// The callback also runs for a refused load, whose list is empty, so it must check refused itself:
// returning true writes whatever the list then holds.
std::optional<std::string> ChangeFiltersLibrary(
    const std::string& readPath, const std::string& savePath,
    const std::function<bool(FiltersLibraryLoad&)>& change) {
  return ChangeLibraryWith(readPath, savePath, &ParseFiltersLibrary, &FiltersLibraryBytes,
                           &FiltersLibraryLoad::presets, change);
}

void ApplyFilterPreset(const FilterPreset& preset, CaptureSettings& settings) {
  ApplyFields(kFields, preset, settings);
}

// The name is stored as given, so it must already be in the file's code page, as Utf8ToAnsiName
// returns it.
FilterPreset FilterPresetFromSettings(const CaptureSettings& settings, std::string storedName) {
  return TakeFields(kFields, settings, std::move(storedName));
}

std::span<const SettingDef* const> FilterPresetSettingRows() {
  // Built on the first call and kept, so the returned span stays valid. A field without a matching
  // table row would leave a null entry.
  static const auto rows = SettingRowsOf(kFields);
  return rows;
}

const FilterPreset* FindFilterPreset(std::span<const FilterPreset> presets,
                                     const std::string& utf8Name) {
  // The result points into the caller's presets and lasts only as long as their storage.
  return FindByName(presets, utf8Name);
}

// A deletion matches the name and all ten values, so a preset changed elsewhere meanwhile is kept.
// The list in written is set before the file is, so it is what was saved only when no message
// comes back.
std::optional<std::string> EditFiltersLibrary(const std::string& readPath,
                                              const std::string& savePath,
                                              const std::vector<FilterPreset>& known,
                                              std::span<const LibraryEdit<FilterPreset>> edits,
                                              std::vector<FilterPreset>& written) {
  return EditLibraryWith(readPath, savePath, &ParseFiltersLibrary, &FiltersLibraryBytes,
                         &FiltersLibraryLoad::presets, known, edits, written);
}

}  // namespace quillon
