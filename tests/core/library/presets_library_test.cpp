// SPDX-License-Identifier: MIT
#include "library/presets_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "library/ansi_names.h"
#include "library_bytes.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::LibraryBytes;

// Values 1..21 of a record as int32 i + 1 with the gamma (value 16) 1.5.
LibraryBytes& FirstTwentyOne(LibraryBytes& b, int base) {
  // Twenty int32 and one double make 20 * 4 + 8 = 88 bytes, the whole value block of the oldest
  // form. Version 11 adds one int32 after it and version 12 two, for 96 bytes.
  for (int i = 1; i <= 15; ++i) b.I32(base + i);
  b.F64(1.5);
  for (int i = 17; i <= 21; ++i) b.I32(base + i);
  return b;
}

// The counterpart of FirstTwentyOne: with the same base both hold the same first 21 values, and
// Butonize and Feather become base + 22 and base + 23. The gamma is 1.5 whatever the base.
SettingsPreset Numbered(const std::string& name, int base) {
  SettingsPreset p;
  p.name = name;
  // The order is that of the values in the file, with the gamma left out because it is a double.
  int* ints[] = {&p.Border,   &p.Shadow,  &p.Sharpen,   &p.Value,     &p.Resize,  &p.Type,
                 &p.Percent,  &p.Width,   &p.Height,    &p.Filter,    &p.PhotoFilter,
                 &p.Contrast, &p.Bright,  &p.Boost,     &p.Gamma,     &p.AutoLevel,
                 &p.BW,       &p.IContrast, &p.IBright, &p.IBoost,    &p.Butonize, &p.Feather};
  // Value n holds base + n; value 16 is the gamma.
  int n = 0;
  for (int* m : ints) {
    // Gamma takes 15, then AutoLevel would take 16 and is moved on to 17, so the last of the 22
    // pointers, Feather, ends at 23.
    if (++n == 16) ++n;
    *m = base + n;
  }
  p.DGamma = 1.5;
  return p;
}

TEST(PresetsLibrary, FirstWordFromMinusTenToZeroLoadsNothing) {
  // These words are neither a usable count nor a version marker, since markers start at -11. A
  // complete record follows, yet it must be ignored without a message.
  for (int first : {0, -1, -5, -10}) {
    LibraryBytes b;
    b.I32(first).I32(1).ShortName("x");
    FirstTwentyOne(b, 0).I32(0).I32(0);
    PresetsLibraryLoad load = ParsePresetsLibrary(b.bytes(), "p.lib");
    EXPECT_TRUE(load.presets.empty()) << first;
    EXPECT_TRUE(load.message.empty()) << first;
  }
}

TEST(PresetsLibrary, ReadsOlderFormsWithTheMissingValuesZero) {
  LibraryBytes v11;
  v11.I32(-11).I32(1).ShortName("eleven");
  // The 77 right after the 21 values lands in Butonize. Nothing is stored for Feather, which must
  // then be 0 and not bytes taken from whatever follows.
  FirstTwentyOne(v11, 0).I32(77);
  PresetsLibraryLoad load = ParsePresetsLibrary(v11.bytes(), "p.lib");
  ASSERT_EQ(load.presets.size(), 1u);
  EXPECT_EQ(load.version, 11);
  EXPECT_EQ(load.presets[0].Butonize, 77);
  EXPECT_EQ(load.presets[0].Feather, 0);
  EXPECT_EQ(load.presets[0].IBoost, 21);
  EXPECT_EQ(load.presets[0].DGamma, 1.5);

  // Unmarked: the first word is the count and each record has 88 value bytes.
  LibraryBytes v10;
  v10.I32(2).ShortName("a");
  // The second record starts at 4 + 2 + 88 = 94. A reader expecting 92 or 96 value bytes would
  // miss the name "b" and the values counted from 100.
  FirstTwentyOne(v10, 0).ShortName("b");
  FirstTwentyOne(v10, 100);
  load = ParsePresetsLibrary(v10.bytes(), "p.lib");
  ASSERT_EQ(load.presets.size(), 2u);
  EXPECT_TRUE(load.message.empty());
  EXPECT_EQ(load.version, 10);
  EXPECT_EQ(load.presets[1].name, "b");
  EXPECT_EQ(load.presets[1].Border, 101);
  EXPECT_EQ(load.presets[1].IBoost, 121);
  EXPECT_EQ(load.presets[1].Butonize, 0);
  EXPECT_EQ(load.presets[1].Feather, 0);
}

TEST(PresetsLibrary, MarkersBelowMinusTwelveReadAsVersionTwelve) {
  // INT_MIN has no positive counterpart in an int, so a version found by negating the marker would
  // overflow here.
  for (int marker : {-12, -13, -1000, INT_MIN}) {
    LibraryBytes b;
    b.I32(marker).I32(1).ShortName("n");
    FirstTwentyOne(b, 0).I32(22).I32(23);
    PresetsLibraryLoad load = ParsePresetsLibrary(b.bytes(), "p.lib");
    ASSERT_EQ(load.presets.size(), 1u) << marker;
    EXPECT_EQ(load.version, 12);
    EXPECT_EQ(load.presets[0], Numbered("n", 0)) << marker;
  }
}

TEST(PresetsLibrary, WritesVersionTwelveInTableOrder) {
  std::vector<SettingsPreset> list = {Numbered("ab", 0)};
  std::vector<uint8_t> bytes = PresetsLibraryBytes(list);
  LibraryBytes expected;
  expected.I32(-12).I32(1).ShortName("ab");
  FirstTwentyOne(expected, 0).I32(22).I32(23);
  EXPECT_EQ(bytes, expected.bytes());
  // Marker and count take 8 bytes, the name's prefix and two letters 3, and the values 96.
  EXPECT_EQ(bytes.size(), 8u + 3u + 96u);
}

TEST(PresetsLibrary, LengthPrefixHasThreeForms) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  // Lengths up to 254 take one byte. From 255 a 0xFF is followed by 16 bits, and from 0xFFFE by
  // 0xFFFF and 32 bits, low byte first: 300 is 0x012C, stored as 2C 01. The value 0xFFFE cannot
  // use the 16-bit form because FF FE FF marks a wide-character string.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::vector<SettingsPreset> list = {Numbered(std::string(c.length, 'n'), 0)};
    std::vector<uint8_t> bytes = PresetsLibraryBytes(list);
    // The prefix of the first name starts at byte 8, behind the marker and the count.
    std::vector<uint8_t> prefix(bytes.begin() + 8, bytes.begin() + 8 + static_cast<long>(c.prefix.size()));
    EXPECT_EQ(prefix, c.prefix) << c.length;
    EXPECT_EQ(bytes.size(), 8 + c.prefix.size() + c.length + 96) << c.length;
    PresetsLibraryLoad load = ParsePresetsLibrary(bytes, "p.lib");
    ASSERT_EQ(load.presets.size(), 1u) << c.length;
    EXPECT_EQ(load.presets[0], list[0]) << c.length;
    EXPECT_TRUE(load.message.empty());
  }
}

TEST(PresetsLibrary, KeepsDuplicateAndEmptyNamesInOrder) {
  std::vector<SettingsPreset> list = {Numbered("same", 0), Numbered("", 10), Numbered("same", 20)};
  PresetsLibraryLoad load = ParsePresetsLibrary(PresetsLibraryBytes(list), "p.lib");
  EXPECT_EQ(load.presets, list);
  // Of two presets with one name, the first in the list is found.
  EXPECT_EQ(FindPreset(load.presets, "same"), &load.presets[0]);
}

TEST(PresetsLibrary, SavingAnEmptyListLeavesTheEightByteHeader) {
  test::TempDir dir;
  const std::string path = dir.File("presets.lib");
  std::vector<SettingsPreset> list = {Numbered("one", 0)};
  ASSERT_FALSE(SavePresetsLibrary(path, list));
  list.pop_back();
  // The second save is shorter than the first, so no bytes of the old record may remain behind the
  // header.
  ASSERT_FALSE(SavePresetsLibrary(path, list));
  // -12 as a little-endian int32, then a count of 0.
  EXPECT_EQ(test::ReadBytes(path),
            (std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
}

TEST(PresetsLibrary, AnOlderFileIsWrittenBackAsVersionTwelve) {
  test::TempDir dir;
  const std::string path = dir.File("presets.lib");
  LibraryBytes v10;
  v10.I32(1).ShortName("old");
  FirstTwentyOne(v10, 0);
  test::WriteBytes(path, v10.bytes());

  PresetsLibraryLoad load = LoadPresetsLibrary(path);
  ASSERT_EQ(load.presets.size(), 1u);
  // The loaded record has zeros for the two values its old form lacked, and a new one is added
  // with both set, so the saved file needs the newer form for all its records.
  load.presets.push_back(Numbered("new", 50));
  ASSERT_FALSE(SavePresetsLibrary(path, load.presets));

  std::vector<uint8_t> written = test::ReadBytes(path);
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 4),
            (std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF}));
  PresetsLibraryLoad again = LoadPresetsLibrary(path);
  EXPECT_EQ(again.version, 12);
  EXPECT_EQ(again.presets, load.presets);
}

TEST(PresetsLibrary, ChineseNamesAreStoredAsTheirGbkBytes) {
  const std::string stored = Utf8ToAnsiName("新增预设").value();
  EXPECT_EQ(stored, "\xD0\xC2\xD4\xF6\xD4\xA4\xC9\xE8");
  std::vector<SettingsPreset> list = {Numbered(stored, 0)};
  std::vector<uint8_t> bytes = PresetsLibraryBytes(list);
  // Byte 8 is the length: four characters of two bytes each. The name itself fills bytes 9 to 16.
  EXPECT_EQ(bytes[8], 8);
  EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 17), stored);
  PresetsLibraryLoad load = ParsePresetsLibrary(bytes, "p.lib");
  ASSERT_EQ(load.presets.size(), 1u);
  // The loaded record keeps the stored bytes; turning them into UTF-8 is a separate step for
  // whoever shows the name.
  EXPECT_EQ(AnsiNameToUtf8(load.presets[0].name), "新增预设");
  EXPECT_NE(FindPreset(load.presets, "新增预设"), nullptr);
}

TEST(PresetsLibrary, TypedNamesWithACharacterGbkCannotHoldHaveNoStoredForm) {
  // One character without a GBK form makes the whole name fail, even between plain letters,
  // instead of being dropped or replaced. The empty name below does convert, so callers must tell
  // nullopt from an empty string.
  for (const char* name : {"\xF0\x9F\x98\x80", "a\U0001F600b", "\xE2\x82\xAC\xE0\xA4\x95"})
    EXPECT_EQ(Utf8ToAnsiName(name), std::nullopt) << name;
  EXPECT_EQ(Utf8ToAnsiName(""), "");
  EXPECT_EQ(Utf8ToAnsiName("warm"), "warm");
}

TEST(PresetsLibrary, NamesThatCannotBeConvertedAreKeptByteForByte) {
  // Not GBK (a lone lead byte, 0xFF) and not representable in GBK (an emoji).
  const std::string notGbk = "a\xFF\x81";
  // When the bytes do not decode, the input comes back unchanged, so the result is not sure to be
  // valid UTF-8.
  EXPECT_EQ(AnsiNameToUtf8(notGbk), notGbk);
  std::vector<SettingsPreset> list = {Numbered(notGbk, 0)};
  PresetsLibraryLoad load = ParsePresetsLibrary(PresetsLibraryBytes(list), "p.lib");
  ASSERT_EQ(load.presets.size(), 1u);
  EXPECT_EQ(load.presets[0].name, notGbk);
}

TEST(PresetsLibrary, DamagedFilesKeepTheRecordsBeforeTheDamage) {
  LibraryBytes whole;
  // Three records are promised and two written, so the uncut bytes count as damaged too.
  whole.I32(-12).I32(3).ShortName("one");
  FirstTwentyOne(whole, 0).I32(0).I32(0).ShortName("two");
  FirstTwentyOne(whole, 0).I32(0).I32(0);
  // Header 8, the name "one" with its prefix 4, values 96: the first record ends at 108.
  const size_t firstRecordEnd = 8 + 4 + 96;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t kept;
  };
  LibraryBytes prefixPastEnd;
  // A third record whose prefix announces 0x10000000 bytes. The length has to be compared with
  // what is left before anything is read or allocated.
  prefixPastEnd.Raw(whole.bytes()).Raw({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10});
  LibraryBytes hugeCount;
  // The count cannot be used to set memory aside in advance; reading has to go on until the bytes
  // run out, which keeps the one real record.
  hugeCount.I32(-12).I32(INT_MAX).ShortName("one");
  FirstTwentyOne(hugeCount, 0).I32(0).I32(0);
  LibraryBytes wideString;
  // The wide-character mark, a length of 1 and one two-byte letter. Such names are not read, so
  // loading stops before the first record.
  wideString.I32(-12).I32(1).Raw({0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00});
  // A record counts only when its last byte is there: the cut at 108 + 30 falls among the second
  // record's values, and the one a single byte short of the end loses that record as well.
  const Case cases[] = {
      {"empty file", {}, 0},
      {"header cut", whole.Cut(6), 0},
      {"inside the first name", whole.Cut(10), 0},
      {"inside the values", whole.Cut(firstRecordEnd + 30), 1},
      {"just before the last value", whole.Cut(whole.bytes().size() - 1), 1},
      {"count larger than the records", whole.bytes(), 2},
      {"length prefix past the end", prefixPastEnd.bytes(), 2},
      {"count far beyond the file", hugeCount.bytes(), 1},
      {"wide-character prefix", wideString.bytes(), 0},
  };
  for (const Case& c : cases) {
    PresetsLibraryLoad load = ParsePresetsLibrary(c.bytes, "/some/folder/presets.lib");
    EXPECT_TRUE(load.opened) << c.what;
    EXPECT_EQ(load.presets.size(), c.kept) << c.what;
    EXPECT_NE(load.message.find("/some/folder/presets.lib"), std::string::npos) << c.what;
    // The path contains no digit, so the number found must come from the message's own words.
    EXPECT_NE(load.message.find(std::to_string(c.kept)), std::string::npos) << c.what;
    if (c.kept) {
      EXPECT_EQ(load.presets[0].name, "one") << c.what;
    }
  }
}

TEST(PresetsLibrary, AMissingFileLoadsNothingWithoutAMessage) {
  test::TempDir dir;
  PresetsLibraryLoad load = LoadPresetsLibrary(dir.File("none.lib"));
  // A missing file is a normal state and gives no message, unlike the empty file above, which
  // exists and is reported as damaged.
  EXPECT_FALSE(load.opened);
  EXPECT_TRUE(load.presets.empty());
  EXPECT_TRUE(load.message.empty());
}

TEST(PresetsLibrary, AFailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.File("presets.lib");
  std::vector<SettingsPreset> list = {Numbered("one", 0), Numbered("two", 1)};
  ASSERT_FALSE(SavePresetsLibrary(path, list));
  const std::vector<uint8_t> before = test::ReadBytes(path);

  list.push_back(Numbered("three", 2));
  std::optional<std::string> error;
  {
    // The three records need 8 + 100 + 100 + 102 = 310 bytes, well above 64, so the write breaks
    // off partway. The block ends the limit before the file is read again.
    test::FileSizeLimit full(64);
    error = SavePresetsLibrary(path, list);
  }
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(path), std::string::npos);
  EXPECT_EQ(test::ReadBytes(path), before);
  // Nothing beside the library: it is its own lock.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"presets.lib"});

  // A folder that does not exist cannot hold the temporary file either.
  EXPECT_TRUE(SavePresetsLibrary(dir.File("missing/presets.lib"), list));
}

TEST(PresetsLibrary, SavingReplacesTheFileALinkPointsTo) {
  test::TempDir dir;
  const std::string real = dir.File("real.lib");
  const std::string link = dir.File("presets.lib");
  test::WriteBytes(real, {0});
  std::filesystem::create_symlink(real, link);
  // A rename onto the link's own path would turn the link into a plain file and leave real.lib
  // with its old byte, so the save has to work on the target.
  ASSERT_FALSE(SavePresetsLibrary(link, {}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(real).size(), 8u);
}

TEST(PresetsLibrary, SavingKeepsTheFilePermissions) {
  test::TempDir dir;
  const std::string path = dir.File("presets.lib");
  test::WriteBytes(path, {0});
  // A replacement is a new file with a mode of its own, so the old mode has to be carried over to
  // it.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_FALSE(SavePresetsLibrary(path, {}));
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

TEST(PresetsLibrary, CarriesTwentyThreeRowsOfTheSettingsTable) {
  auto rows = PresetSettingRows();
  ASSERT_EQ(rows.size(), 23u);
  // Fewer than 23 distinct pointers would mean that a row is listed twice, and a null that one was
  // not found in the table.
  std::set<const SettingDef*> distinct(rows.begin(), rows.end());
  EXPECT_EQ(distinct.size(), 23u);
  EXPECT_EQ(distinct.count(nullptr), 0u);
  EXPECT_EQ(rows[0]->Key(), "Settings/Border");
  EXPECT_EQ(rows[3]->Key(), "Sharpen/Value");
  // Index 15 is value 16, the gamma, so the rows follow the same order as the values in the file.
  EXPECT_EQ(rows[15]->Key(), "Settings/DGamma");
  EXPECT_EQ(rows[22]->Key(), "Settings/Feather");
}

TEST(PresetsLibrary, ApplyingSetsTheTwentyThreeValuesAndNothingElse) {
  CaptureSettings settings;
  ApplyDefaultSettings(settings, "/prog");
  // Every setting away from its default, so a stray write would show.
  for (const SettingDef& d : SettingsTable()) {
    if (d.kind == SettingKind::kString || d.kind == SettingKind::kFontName)
      SetSettingFromText(settings, d, "elsewhere");
    else
      SetSettingFromText(settings, d, "7");
  }
  const CaptureSettings before = settings;
  // The integers lie between 101 and 123 and the gamma is 1.5, none of them the 7 set above, so
  // every carried setting shows a change.
  const SettingsPreset preset = Numbered("p", 100);
  ApplyPreset(preset, settings);

  const auto rows = PresetSettingRows();
  for (const SettingDef& d : SettingsTable()) {
    const bool carried = std::find(rows.begin(), rows.end(), &d) != rows.end();
    // Works both ways: a carried row that stays the same fails just like another row that changes.
    EXPECT_EQ(SettingToText(settings, d) != SettingToText(before, d), carried) << d.Key();
  }
  EXPECT_EQ(settings.DGamma, 1.5);
  // Reading the values back must give the same preset, which also catches two fields swapped while
  // applying.
  EXPECT_EQ(PresetFromSettings(settings, "p"), preset);
}

}  // namespace
}  // namespace quillon
