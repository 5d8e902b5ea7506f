// SPDX-License-Identifier: MIT
#include "library/filters_library.h"

#include <gtest/gtest.h>

#include <climits>

#include "library/ansi_names.h"
#include "library_bytes.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::LibraryBytes;

// Checks that filter presets keep their values as library bytes, as a file on disk and as
// settings. Sample builds a preset from a base number and Values writes the same numbers as raw
// bytes, so the two must change together. The tests compare the library's output with those bytes,
// then feed in cut files and odd counts. The last one applies a preset to default settings and
// reads it back.
FilterPreset Sample(const std::string& name, int base) {
  FilterPreset p;
  p.name = name;
  p.Contrast = base + 1;
  p.Bright = base + 2;
  p.Boost = base + 3;
  p.Gamma = base + 4;
  p.DGamma = 0.555;
  p.AutoLevel = base + 6;
  p.BW = base + 7;
  p.IContrast = -(base + 8);
  p.IBright = base + 9;
  p.IBoost = base + 10;
  return p;
}

// Nine int32 and one double give 9 * 4 + 8 = 44 bytes after the name. The order of the calls is
// the order of the fields in the file.
LibraryBytes& Values(LibraryBytes& b, int base) {
  b.I32(base + 1).I32(base + 2).I32(base + 3).I32(base + 4).F64(0.555);
  return b.I32(base + 6).I32(base + 7).I32(-(base + 8)).I32(base + 9).I32(base + 10);
}

TEST(FiltersLibrary, WritesTheCountThenNameAndFortyFourBytes) {
  std::vector<FilterPreset> list = {Sample("warm", 0),
                                    Sample(Utf8ToAnsiName("新增预设").value(), 20)};
  LibraryBytes expected;
  expected.I32(2).ShortName("warm");
  Values(expected, 0).ShortName("\xD0\xC2\xD4\xF6\xD4\xA4\xC9\xE8");
  Values(expected, 20);
  EXPECT_EQ(FiltersLibraryBytes(list), expected.bytes());
  FiltersLibraryLoad load = ParseFiltersLibrary(expected.bytes(), "f.lib");
  EXPECT_EQ(load.presets, list);
  EXPECT_TRUE(load.message.empty());
  // The search takes the UTF-8 name although the record holds the converted bytes, and returns the
  // element inside the given list.
  EXPECT_EQ(FindFilterPreset(load.presets, "新增预设"), &load.presets[1]);
}

TEST(FiltersLibrary, ACountOfZeroOrBelowLoadsNothing) {
  for (int count : {0, -1, INT_MIN}) {
    LibraryBytes b;
    b.I32(count).ShortName("x");
    Values(b, 0);
    FiltersLibraryLoad load = ParseFiltersLibrary(b.bytes(), "f.lib");
    EXPECT_TRUE(load.presets.empty()) << count;
    EXPECT_TRUE(load.message.empty()) << count;
  }
}

TEST(FiltersLibrary, DamagedFilesKeepTheRecordsBeforeTheDamage) {
  LibraryBytes whole;
  whole.I32(3).ShortName("a");
  Values(whole, 0).ShortName("b");
  Values(whole, 0);
  // The count promises three records but only two follow, so even the full 96 bytes are damaged.
  // The third cut, at 51, ends one byte into the second record, the fourth 8 bytes before its end.
  const size_t sizes[] = {0, 3, 4 + 2 + 44 + 1, whole.bytes().size() - 8, whole.bytes().size()};
  const size_t kept[] = {0, 0, 1, 1, 2};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    FiltersLibraryLoad load = ParseFiltersLibrary(whole.Cut(sizes[i]), "/x/filters.lib");
    EXPECT_EQ(load.presets.size(), kept[i]) << sizes[i];
    EXPECT_NE(load.message.find("/x/filters.lib"), std::string::npos) << sizes[i];
  }
}

TEST(FiltersLibrary, SavesAndLoadsThroughTheFile) {
  test::TempDir dir;
  const std::string path = dir.File("filters.lib");
  EXPECT_FALSE(LoadFiltersLibrary(path).opened);
  // Equal, unnamed presets must both survive; neither is dropped or merged.
  std::vector<FilterPreset> list = {Sample("", 0), Sample("", 0)};
  ASSERT_FALSE(SaveFiltersLibrary(path, list));
  FiltersLibraryLoad load = LoadFiltersLibrary(path);
  EXPECT_TRUE(load.opened);
  EXPECT_EQ(load.presets, list);
}

TEST(FiltersLibrary, ApplyingSetsTheTenFilterValuesOnly) {
  CaptureSettings settings;
  ApplyDefaultSettings(settings, "/prog");
  settings.PhotoFilter = 1;
  const CaptureSettings before = settings;
  const FilterPreset preset = Sample("p", 40);
  ApplyFilterPreset(preset, settings);

  const auto rows = FilterPresetSettingRows();
  ASSERT_EQ(rows.size(), 10u);
  for (const SettingDef& d : SettingsTable()) {
    const bool carried = std::find(rows.begin(), rows.end(), &d) != rows.end();
    // A value must change exactly when its row is carried. This needs Sample's values to differ
    // from the defaults.
    EXPECT_EQ(SettingToText(settings, d) != SettingToText(before, d), carried) << d.Key();
  }
  EXPECT_EQ(settings.PhotoFilter, 1);
  EXPECT_EQ(FilterPresetFromSettings(settings, "p"), preset);
}

}  // namespace
}  // namespace quillon
