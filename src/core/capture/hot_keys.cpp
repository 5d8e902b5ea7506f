// SPDX-License-Identifier: MIT
#include "capture/hot_keys.h"

#include <array>

#include "capture/capture_strings.h"
#include "platform/global_hot_keys.h"
#include "platform/profile.h"
#include "platform/user_messages.h"
#include "platform/virtual_keys.h"

namespace quillon {

namespace {

// Reads four hot-key combinations from a profile section, registers them and words them for the
// user. ReadHotKey turns a table row into a combination; RegisterRow converts that with
// HotKeyModifiers and KeyNameToVirtualKey and passes it on under the row's id. RegisterHotKeys
// does this for the whole table and records refusals by row index, and RetryRefusedHotKeys later
// works from those same flags.
constexpr const char* kSection = "HotKeys";

namespace t = capture_text;

// A row's place here is also its index in RefusedHotKeys, an array of the same length, so a row
// added or moved here changes what those flags mean.
constexpr std::array<HotKeyRow, 4> kRows{{
    {1, 1001, 32771, "R", 0, t::kRegionMenuPrefix, t::kRegionInUse},
    {2, 1002, 32772, "W", 2, t::kWindowMenuPrefix, t::kWindowInUse},
    {3, 1003, 32775, "S", 3, t::kFullScreenMenuPrefix, t::kFullScreenInUse},
    {4, 1004, 32777, "L", 4, t::kRepeatMenuPrefix, t::kRepeatInUse},
}};

// Row 2 with "ALT" gives "ALT2".
std::string Value(const char* name, const HotKeyRow& row) { return name + std::to_string(row.n); }

// Touches a to z only and ignores the locale, so bytes of non-ASCII characters pass through
// unchanged.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int KeyNameToVirtualKey(std::string name) {
  for (char& c : name) c = AsciiUpper(c);
  // "F1" gives 0x70 and "F12" gives 0x70 + 11 = 0x7B. The whole name must match, so "F" alone
  // falls through to the last line and gives its letter code, 0x46.
  for (int n = 1; n <= 12; ++n)
    if (name == "F" + std::to_string(n)) return 0x70 + n - 1;
  if (name == "PRINT SCREEN" || name == "PRINTSCREEN") return 0x2C;
  // Catching the empty name here means the last line always has a first character to read.
  if (name.empty() || name == "SPACE") return 0x20;
  if (name == "TAB") return 0x09;
  // Only the first character counts: "r" was upper-cased above and gives 0x52. A byte above 0x7F
  // comes out negative, for example 0xE9 as -23.
  return static_cast<signed char>(name[0]);
}

std::span<const HotKeyRow> HotKeyRows() { return kRows; }

const HotKeyRow* FindHotKeyRow(int id) {
  for (const HotKeyRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

HotKeyCombination ReadHotKey(const Profile& profile, const HotKeyRow& row) {
  HotKeyCombination keys;
  keys.alt = profile.GetProfileInt(kSection, Value("ALT", row), 1);
  keys.ctrl = profile.GetProfileInt(kSection, Value("CTR", row), 1);
  keys.shift = profile.GetProfileInt(kSection, Value("SHT", row), 0);
  keys.win = profile.GetProfileInt(kSection, Value("WIN", row), 0);
  keys.key = profile.GetProfileString(kSection, Value("CHAR", row), row.defaultKey);
  return keys;
}

void WriteHotKey(Profile& profile, const HotKeyRow& row, const HotKeyCombination& keys) {
  profile.WriteProfileInt(kSection, Value("ALT", row), keys.alt);
  profile.WriteProfileInt(kSection, Value("CTR", row), keys.ctrl);
  profile.WriteProfileInt(kSection, Value("SHT", row), keys.shift);
  profile.WriteProfileInt(kSection, Value("WIN", row), keys.win);
  profile.WriteProfileString(kSection, Value("CHAR", row), keys.key);
}

std::string AcceleratorText(const HotKeyCombination& keys) {
  std::string text;
  if (keys.alt) text += capture_text::kAltPart;
  if (keys.ctrl) text += capture_text::kCtrlPart;
  if (keys.shift) text += capture_text::kShiftPart;
  if (keys.win) text += capture_text::kWinPart;
  return text + keys.key;
}

// Any nonzero stored value counts as pressed, so a profile value of 2 sets the same bit as 1.
unsigned HotKeyModifiers(const HotKeyCombination& keys) {
  return (keys.alt ? kModAlt : 0) | (keys.ctrl ? kModControl : 0) | (keys.shift ? kModShift : 0) |
         (keys.win ? kModWin : 0);
}

// Puts Ctrl before Alt, the reverse of AcceleratorText, so the two strings are not
// interchangeable.
std::string ShortcutTrigger(unsigned modifiers, int virtualKey) {
  const std::string key = VirtualKeyName(virtualKey);
  if (key.empty()) return {};
  std::string trigger;
  if (modifiers & kModControl) trigger += "CTRL+";
  if (modifiers & kModAlt) trigger += "ALT+";
  if (modifiers & kModShift) trigger += "SHIFT+";
  if (modifiers & kModWin) trigger += "LOGO+";
  return trigger + key;
}

namespace {

bool RegisterRow(GlobalHotKeys& hotKeys, const HotKeyRow& row, const HotKeyCombination& keys) {
  return hotKeys.RegisterHotKey(row.id, HotKeyModifiers(keys), KeyNameToVirtualKey(keys.key));
}

}  // namespace

bool RegisterHotKeys(const Profile& profile, GlobalHotKeys& hotKeys, CaptureMenuTexts* menu,
                     UserMessages& messages, RefusedHotKeys* refused) {
  bool all = true;
  for (size_t n = 0; n < kRows.size(); ++n) {
    const HotKeyRow& row = kRows[n];
    const HotKeyCombination keys = ReadHotKey(profile, row);
    const bool registered = RegisterRow(hotKeys, row, keys);
    // Written on success too, so a flag left from an earlier call does not survive.
    if (refused) (*refused)[n] = !registered;
    const std::string accelerator = AcceleratorText(keys);
    if (menu) menu->SetCaptureItemText(row.menuPosition, row.command, row.menuPrefix + accelerator);
    if (!registered) {
      messages.ShowMessage(row.inUseMessage + accelerator + capture_text::kHotKeyInUseTail);
      all = false;
    }
  }
  return all;
}

bool RetryRefusedHotKeys(const Profile& profile, GlobalHotKeys& hotKeys, RefusedHotKeys& refused) {
  bool any = false;
  for (size_t n = 0; n < kRows.size(); ++n) {
    // The flag is tested first, so a row that already works is not registered a second time. The
    // profile is read anew, so a combination changed since the refusal is the one tried.
    if (!refused[n] || !RegisterRow(hotKeys, kRows[n], ReadHotKey(profile, kRows[n]))) continue;
    refused[n] = false;
    any = true;
  }
  return any;
}

void UnregisterHotKeys(GlobalHotKeys& hotKeys) {
  for (const HotKeyRow& row : kRows) hotKeys.UnregisterHotKey(row.id);
}

std::string HotKeyCommandsHelp(DesktopKind desktop) {
  namespace t = capture_text;
  // Stays in force for kOther, whose case sets nothing.
  const char* where = t::kHotKeysWhereOther;
  switch (desktop) {
    case DesktopKind::kGnome:
      where = t::kHotKeysWhereGnome;
      break;
    case DesktopKind::kKde:
      where = t::kHotKeysWhereKde;
      break;
    case DesktopKind::kSway:
      where = t::kHotKeysWhereSway;
      break;
    case DesktopKind::kOther:
      break;
  }
  return std::string(t::kHotKeysUnavailable) + where;
}

}  // namespace quillon
