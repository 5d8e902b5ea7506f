// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "document/capture_settings.h"
#include "platform/memory_profile.h"

namespace quillon {
namespace {

// Pins down how the settings are stored and read. LoadSettings fills a struct from a profile, with
// defaults for what the profile lacks, and SaveSettings writes one back. SetSettingFromText and
// SettingToText do the same for single values as text, found by a "section/value" key. All the
// tests use a memory profile, and several walk SettingsTable, so a setting added to the table is
// checked without a new test.
TEST(CaptureSettings, EmptyProfileGivesTheDefaults) {
  CaptureSettings s;
  LoadSettings(s, MemoryProfile(), "/opt/quillon");
  EXPECT_EQ(s.Filename, "/opt/quillon/snap1.bmp");
  EXPECT_EQ(s.Restore, 1);
  EXPECT_EQ(s.Clipboard, 1);
  EXPECT_EQ(s.Disk, 0);
  EXPECT_EQ(s.JPG, 80);
  EXPECT_EQ(s.Drag, 1);
  EXPECT_EQ(s.Percent, 50);
  EXPECT_EQ(s.Width, 320);
  EXPECT_EQ(s.Height, 200);
  EXPECT_EQ(s.Value, 25);
  EXPECT_EQ(s.BackColor, 0xFFFFFF);
  EXPECT_DOUBLE_EQ(s.DGamma, 1.8);
  EXPECT_EQ(s.Contrast, 1);
  EXPECT_EQ(s.IContrast, 20);
  EXPECT_EQ(s.Wait, 500);
  EXPECT_EQ(s.m_lfCaption.lfHeight, 20);
  EXPECT_EQ(s.m_lfCaption.lfWeight, 400);
  EXPECT_EQ(s.m_lfCaption.lfPitchAndFamily, 0x20);
  EXPECT_EQ(s.m_lfCaption.lfFaceName, "Arial");
  EXPECT_DOUBLE_EQ(s.m_dCaptionSize, 11);
  EXPECT_EQ(s.m_nCaptionAlign, 0);
}

TEST(CaptureSettings, GammaIsStoredTimesHundredTruncated) {
  struct Case {
    double gamma;
    // The product is cut, not rounded: 1.857 gives 185. 0.29 gives 28 because 0.29 * 100 comes to
    // just under 29 in binary floating point.
    int stored;
  } cases[] = {{1.8, 180}, {1.857, 185}, {0.29, 28}, {10, 1000}, {0, 0}};
  for (const Case& c : cases) {
    CaptureSettings s;
    ApplyDefaultSettings(s, ".");
    s.DGamma = c.gamma;
    MemoryProfile p;
    SaveSettings(s, p);
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(p.GetProfileInt("Settings", "DGamma", -1), c.stored) << c.gamma;
  }
  MemoryProfile p;
  p.WriteProfileInt("Settings", "DGamma", 180);
  CaptureSettings s;
  LoadSettings(s, p, ".");
  EXPECT_DOUBLE_EQ(s.DGamma, 1.8);
  // Loading and saving must not drift: a product slightly below 180 would be cut to 179 and shrink
  // again at later saves.
  SaveSettings(s, p);
  EXPECT_EQ(p.GetProfileInt("Settings", "DGamma", -1), 180);
}

TEST(CaptureSettings, GammaAndSizeReadAsUnsigned) {
  MemoryProfile p;
  p.WriteProfileInt("Settings", "DGamma", -1);
  p.WriteProfileInt("Font", "Size", -1);
  CaptureSettings s;
  LoadSettings(s, p, ".");
  // The stored word 0xFFFFFFFF reads as 4294967295, and gamma is then scaled by 0.01.
  EXPECT_DOUBLE_EQ(s.DGamma, 4294967295.0 * 0.01);
  EXPECT_DOUBLE_EQ(s.m_dCaptionSize, 4294967295.0);
  MemoryProfile out;
  SaveSettings(s, out);  // written back as the same 32-bit word
  EXPECT_EQ(out.GetProfileInt("Font", "Size", 0), -1);
}

TEST(CaptureSettings, FontNameKeepsThirtyOneCharacters) {
  MemoryProfile p;
  p.WriteProfileString("Font", "Name", std::string(40, 'x'));
  CaptureSettings s;
  LoadSettings(s, p, ".");
  EXPECT_EQ(s.m_lfCaption.lfFaceName, std::string(31, 'x'));
  std::string chinese;
  for (int i = 0; i < 35; ++i) chinese += "宋";
  p.WriteProfileString("Font", "Name", chinese);
  LoadSettings(s, p, ".");
  // The limit counts characters, not bytes: this one takes three bytes in UTF-8, so 31 of them
  // make 93 and none is cut in half.
  EXPECT_EQ(s.m_lfCaption.lfFaceName.size(), 31u * 3);
}

TEST(CaptureSettings, ItalicFillsBothTheFlagAndTheFontByte) {
  MemoryProfile p;
  p.WriteProfileInt("Font", "Italic", 0x101);
  CaptureSettings s;
  LoadSettings(s, p, ".");
  // The flag keeps the whole integer, 0x101, while the font field takes its low byte, 1.
  EXPECT_EQ(s.m_bCaptionItalic, 0x101);
  EXPECT_EQ(s.m_lfCaption.lfItalic, 1);
}

TEST(CaptureSettings, SavingWritesEverythingButTheFiveFontValues) {
  CaptureSettings s;
  ApplyDefaultSettings(s, ".");
  MemoryProfile p;
  SaveSettings(s, p);
  // These are loaded but not saved, so a value already in a profile is left as it was.
  for (const char* readOnly : {"Height", "Width", "Escape", "Orient", "Weight"})
    EXPECT_FALSE(p.Find("Font", readOnly)) << readOnly;
  for (const SettingDef& d : SettingsTable()) {
    if (d.kind == SettingKind::kFontInt) continue;
    EXPECT_TRUE(p.Find(d.section, d.value)) << d.Key();
  }
  EXPECT_EQ(p.GetProfileString("Font", "Name", ""), "Arial");
  // Loading what was saved gives the same settings.
  CaptureSettings again;
  // A different folder from the one used above: if the file name had not been saved, its default
  // would now come from here and the comparison would fail.
  LoadSettings(again, p, "/elsewhere");
  for (const SettingDef& d : SettingsTable())
    EXPECT_EQ(SettingToText(again, d), SettingToText(s, d)) << d.Key();
}

TEST(CaptureSettings, KeysAreUniqueAndFindable) {
  std::set<std::string> keys;
  for (const SettingDef& d : SettingsTable()) {
    // insert reports false for a key that is already in the set.
    EXPECT_TRUE(keys.insert(d.Key()).second) << d.Key();
    // Compares addresses, so the lookup must return the table's own entry, not a copy, and the
    // table must be the same object at every call.
    EXPECT_EQ(FindSetting(d.Key()), &d);
  }
  EXPECT_EQ(FindSetting("Settings/NoSuch"), nullptr);
  // Keys are case-sensitive.
  EXPECT_EQ(FindSetting("settings/Shadow"), nullptr);
}

TEST(CaptureSettings, EverySettingAcceptsTextOfItsKind) {
  CaptureSettings s;
  ApplyDefaultSettings(s, ".");
  for (const SettingDef& d : SettingsTable()) {
    std::string text;
    switch (d.kind) {
      case SettingKind::kString:
      case SettingKind::kFontName: text = "宋体"; break;
      case SettingKind::kGamma:
      case SettingKind::kSize: text = "2.5"; break;
      case SettingKind::kColour: text = "0x00FF00"; break;
      default: text = "3"; break;
    }
    // The result holds an error message when the text is refused and is empty on success.
    EXPECT_FALSE(SetSettingFromText(s, d, text)) << d.Key();
    EXPECT_EQ(SettingToText(s, d), d.kind == SettingKind::kColour ? "0x00FF00" : text) << d.Key();
  }
  EXPECT_DOUBLE_EQ(s.DGamma, 2.5);
  EXPECT_EQ(s.BackColor, 0x00FF00);
}

TEST(CaptureSettings, BadTextIsRefusedWithTheKey) {
  CaptureSettings s;
  ApplyDefaultSettings(s, ".");
  struct Case {
    const char* key;
    // Whole text must parse, so "12x" and the empty string fail. Gamma refuses "-1" here although
    // a stored -1 loads as a large unsigned number, and "inf" is refused as not finite.
    const char* text;
  } cases[] = {{"Settings/Shadow", "yes"}, {"Settings/DGamma", "abc"}, {"Settings/DGamma", "-1"},
               {"Resize/Width", "12x"},    {"Settings/JPG", ""},      {"Font/Size", "inf"}};
  for (const Case& c : cases) {
    // FindSetting returns null for an unknown key, so the keys in the table above must exist.
    auto error = SetSettingFromText(s, *FindSetting(c.key), c.text);
    ASSERT_TRUE(error) << c.key << "=" << c.text;
    EXPECT_NE(error->find(c.key), std::string::npos) << *error;
  }
  // A refused text leaves the setting at its previous value, here the default.
  EXPECT_EQ(s.Shadow, 0);
  EXPECT_DOUBLE_EQ(s.DGamma, 1.8);
}

}  // namespace
}  // namespace quillon
