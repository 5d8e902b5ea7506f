// SPDX-License-Identifier: MIT
#include "capture/hot_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/global_hot_keys.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "platform/virtual_keys.h"

namespace quillon {
namespace {

// Checks how stored key names become key codes, X keysyms and shortcut trigger texts, and how the
// four capture hot keys are registered from a profile. The registration tests pass in fakes
// instead of a real desktop: FakeHotKeys refuses whatever combination a test puts in its taken
// set, RecordingMenu keeps the item texts, and the recorded user messages show whether a refusal
// was reported. The HotKeys tests each start with a fresh MemoryProfile, so a value they do not
// write takes its default.
TEST(KeyNames, MapToTheWindowsVirtualKeys) {
  // A name that matches no known key falls back to its first character, upper-cased: F13 gives 'F'
  // and Esc gives 'E' (0x45). The comma's own code is 0x2C, the same number as Print Screen, so
  // both names end at one key. The last name starts with byte 0xE4, which is -28 as a signed char,
  // so a result can be negative.
  const std::pair<const char*, int> cases[] = {
      {"F1", 0x70},
      {"f5", 0x74},
      {"F12", 0x7B},
      {"F13", 'F'},
      {"PRINT SCREEN", 0x2C},
      {"print screen", 0x2C},
      {"PrintScreen", 0x2C},
      {"", 0x20},
      {"space", 0x20},
      {"Tab", 0x09},
      {"r", 0x52},
      {"R", 0x52},
      {"Esc", 0x45},
      {"7", 0x37},
      {",", 0x2C},
      {"\xE4\xB8\xAD", -28},
  };
  for (auto [name, vk] : cases) EXPECT_EQ(KeyNameToVirtualKey(name), vk) << name;
}

TEST(KeyNames, VirtualKeysMapToXKeys) {
  // Function keys keep their distance from F1: 0x7B - 0x70 is 11, and 0xffbe + 11 is 0xffc9.
  // Letters turn into the lower-case keysym, and a code without a key, such as -28 or 0x3A, gives
  // 0.
  const std::pair<int, uint32_t> cases[] = {
      {0x70, 0xffbe}, {0x7B, 0xffc9}, {0x2C, 0xff61}, {0x20, 0x20}, {0x09, 0xff09},
      {'R', 'r'},     {'7', '7'},     {0x45, 'e'},    {-28, 0},     {0x3A, 0},
  };
  for (auto [vk, keysym] : cases) EXPECT_EQ(VirtualKeyToKeySym(vk), keysym) << vk;
}

TEST(KeyNames, CombinationsReadAsTheDesktopsShortcutTriggers) {
  // A code without a key empties the whole text, so a trigger made of modifiers alone does not
  // come out.
  const struct {
    unsigned modifiers;
    int vk;
    const char* trigger;
  } cases[] = {
      {kModControl | kModAlt, 'R', "CTRL+ALT+r"},
      {kModShift | kModWin, 0x74, "SHIFT+LOGO+F5"},
      {0, 0x2C, "Print"},
      {kModControl, 0x20, "CTRL+space"},
      {kModAlt, '7', "ALT+7"},
      {kModControl, 0x60, "CTRL+KP_0"},
      {kModControl, 0x3A, ""},  // no key of that code
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutTrigger(c.modifiers, c.vk), c.trigger) << c.vk;
}

// Refuses only what is in the taken set; it does not notice two ids asking for the same
// combination.
class FakeHotKeys : public GlobalHotKeys {
 public:
  std::set<std::pair<unsigned, int>> taken;  // held by another program
  std::map<int, std::pair<unsigned, int>> registered;
  std::vector<int> unregistered;

  bool RegisterHotKey(int id, unsigned modifiers, int vk) override {
    if (taken.count({modifiers, vk})) return false;
    registered[id] = {modifiers, vk};
    return true;
  }
  // Notes the id even if it was not registered, so a test sees the calls themselves and their
  // order.
  void UnregisterHotKey(int id) override {
    registered.erase(id);
    unregistered.push_back(id);
  }
};

// Keeps the last text set for each position. Comparing the whole map therefore also catches an
// item that should not have been written.
class RecordingMenu : public CaptureMenuTexts {
 public:
  std::map<int, std::pair<int, std::string>> items;
  void SetCaptureItemText(int position, int command, const std::string& text) override {
    items[position] = {command, text};
  }
};

TEST(HotKeys, EmptyProfileRegistersCtrlAltAndRewritesTheMenu) {
  MemoryProfile profile;
  FakeHotKeys keys;
  RecordingMenu menu;
  RecordingUserMessages messages;
  EXPECT_TRUE(RegisterHotKeys(profile, keys, &menu, messages));
  const unsigned ctrlAlt = kModAlt | kModControl;
  EXPECT_EQ(keys.registered, (std::map<int, std::pair<unsigned, int>>{{1001, {ctrlAlt, 'R'}},
                                                                      {1002, {ctrlAlt, 'W'}},
                                                                      {1003, {ctrlAlt, 'S'}},
                                                                      {1004, {ctrlAlt, 'L'}}}));
  // Menu positions are not row numbers: the second row sits at position 2, and nothing may be
  // written at position 1.
  EXPECT_EQ(menu.items, (std::map<int, std::pair<int, std::string>>{
                            {0, {32771, "选定区\tAlt + Ctrl + R"}},
                            {2, {32772, "窗口\tAlt + Ctrl + W"}},
                            {3, {32775, "全屏幕\tAlt + Ctrl + S"}},
                            {4, {32777, "重复上次捕捉\tAlt + Ctrl + L"}}}));
  EXPECT_TRUE(messages.messages().empty());
  UnregisterHotKeys(keys);
  EXPECT_EQ(keys.unregistered, (std::vector<int>{1001, 1002, 1003, 1004}));
  EXPECT_TRUE(keys.registered.empty());
}

TEST(HotKeys, ATakenCombinationIsReportedAndTheOthersStillWork) {
  MemoryProfile profile;
  FakeHotKeys keys;
  keys.taken.insert({kModAlt | kModControl, 'R'});
  RecordingMenu menu;
  RecordingUserMessages messages;
  EXPECT_FALSE(RegisterHotKeys(profile, keys, &menu, messages));
  // Ends the test if the count is off, since the next check indexes the first message.
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0],
            "Quillon 不能指定“捕捉选定区域”的快捷键，\n因为该快捷键已被使用。\n"
            "Alt + Ctrl + R\n转到菜单「设置 - 快捷键」设置其他组合键。");
  EXPECT_EQ(keys.registered.size(), 3u);
  EXPECT_EQ(menu.items[0].second, "选定区\tAlt + Ctrl + R");  // shown although not active
}

TEST(HotKeys, ARefusedRowIsMarkedAndTakenQuietlyOnceTheOtherProgramLetsGo) {
  MemoryProfile profile;
  FakeHotKeys keys;
  keys.taken.insert({kModAlt | kModControl, 'W'});
  RecordingUserMessages messages;
  // One flag per row in row order, so the second flag belongs to id 1002 and the letter W.
  RefusedHotKeys refused{};
  EXPECT_FALSE(RegisterHotKeys(profile, keys, nullptr, messages, &refused));
  EXPECT_EQ(refused, (RefusedHotKeys{false, true, false, false}));
  // Drops the report of the first refusal, so that the empty list further down proves the retries
  // silent.
  messages.Clear();
  EXPECT_FALSE(RetryRefusedHotKeys(profile, keys, refused));  // still taken
  EXPECT_EQ(refused, (RefusedHotKeys{false, true, false, false}));
  keys.taken.clear();
  // True means a refused row has now been taken. False covers both a row still held elsewhere and
  // no marked row at all, so only the flags tell those two apart.
  EXPECT_TRUE(RetryRefusedHotKeys(profile, keys, refused));
  EXPECT_EQ(refused, (RefusedHotKeys{}));
  EXPECT_EQ(keys.registered[1002], (std::pair<unsigned, int>{kModAlt | kModControl, 'W'}));
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_FALSE(RetryRefusedHotKeys(profile, keys, refused));  // nothing left to try
}

TEST(HotKeys, StoredNamesAndModifiersAreUsedAsStored) {
  MemoryProfile profile;
  profile.WriteProfileString("HotKeys", "CHAR1", "f5");
  profile.WriteProfileString("HotKeys", "CHAR2", "");
  profile.WriteProfileString("HotKeys", "CHAR3", "print screen");
  // Alt and Ctrl default to 1, so they need a written 0 to be off. CHAR4 stays unwritten and keeps
  // its default L.
  for (const char* v : {"ALT4", "CTR4"}) profile.WriteProfileInt("HotKeys", v, 0);
  profile.WriteProfileInt("HotKeys", "SHT4", 1);
  profile.WriteProfileInt("HotKeys", "WIN4", 1);
  FakeHotKeys keys;
  RecordingMenu menu;
  RecordingUserMessages messages;
  RegisterHotKeys(profile, keys, &menu, messages);
  EXPECT_EQ(keys.registered[1001].second, 0x74);
  // An empty name registers the space key, but its menu text below ends after the last plus sign:
  // the menu shows the name as stored, which is also why f5 stays lower-case there.
  EXPECT_EQ(keys.registered[1002].second, 0x20);
  EXPECT_EQ(keys.registered[1003].second, 0x2C);
  EXPECT_EQ(keys.registered[1004], (std::pair<unsigned, int>{kModShift | kModWin, 'L'}));
  EXPECT_EQ(menu.items[0].second, "选定区\tAlt + Ctrl + f5");
  EXPECT_EQ(menu.items[2].second, "窗口\tAlt + Ctrl + ");
  EXPECT_EQ(menu.items[4].second, "重复上次捕捉\tShift + Windows + L");
}

TEST(HotKeys, WrittenCombinationsReadBackAndDefaultsMatchRegistration) {
  MemoryProfile profile;
  // Row index 2 has id 1003 and the profile names ending in 3. It is held by reference because
  // FindHotKeyRow is compared by address below.
  const HotKeyRow& row = HotKeyRows()[2];
  EXPECT_EQ(ReadHotKey(profile, row), (HotKeyCombination{1, 1, 0, 0, "S"}));
  WriteHotKey(profile, row, HotKeyCombination{0, 1, 1, 0, "F9"});
  EXPECT_EQ(ReadHotKey(profile, row), (HotKeyCombination{0, 1, 1, 0, "F9"}));
  // Looks the entry up by its name, since a write and a read sharing a wrong name would still pass
  // the round trip. Shift is the third number of the combination.
  EXPECT_EQ(profile.Find("HotKeys", "SHT3"), "1");
  EXPECT_EQ(FindHotKeyRow(1003), &row);
  EXPECT_EQ(FindHotKeyRow(1005), nullptr);
}

}  // namespace
}  // namespace quillon
