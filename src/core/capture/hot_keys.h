// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/capture_backend.h"

namespace quillon {

class GlobalHotKeys;
class Profile;
class UserMessages;

// The Windows virtual-key code of a stored key name: "F1" to "F12", "PRINT
// SCREEN" or "PRINTSCREEN", "" or "SPACE", "TAB" (any case), otherwise the code
// of the first character after upper-casing, as a signed 8-bit value.
int KeyNameToVirtualKey(std::string name);

// One of the four hot keys.
struct HotKeyRow {
  int n;                     // 1..4, the suffix of its profile values
  int id;                    // 1001..1004
  int command;               // the capture command it runs
  const char* defaultKey;    // "R", "W", "S", "L"
  int menuPosition;          // its item in the capture menu
  const char* menuPrefix;    // the item's text before the accelerator
  const char* inUseMessage;  // shown when the combination is taken
};
std::span<const HotKeyRow> HotKeyRows();
// The row of a hot-key id, or null.
const HotKeyRow* FindHotKeyRow(int id);

// A combination as stored in the profile section "HotKeys".
struct HotKeyCombination {
  int alt = 1;
  int ctrl = 1;
  int shift = 0;
  int win = 0;
  std::string key;
  bool operator==(const HotKeyCombination&) const = default;
};

// Reads ALTn, CTRn, SHTn, WINn and CHARn; absent values take Ctrl+Alt and the
// row's key, both for registering and for the hot-keys dialog, so the dialog
// shows what is registered.
HotKeyCombination ReadHotKey(const Profile& profile, const HotKeyRow& row);
void WriteHotKey(Profile& profile, const HotKeyRow& row, const HotKeyCombination& keys);

// "Alt + Ctrl + R": the modifiers in that order, then the key name as stored.
std::string AcceleratorText(const HotKeyCombination& keys);
// The modifier bits of global_hot_keys.h.
unsigned HotKeyModifiers(const HotKeyCombination& keys);
// The combination in the desktop's shortcut notation ("CTRL+ALT+r"), as the
// portal's GlobalShortcuts take a preferred trigger; empty for a key that
// has no name there.
std::string ShortcutTrigger(unsigned modifiers, int virtualKey);

// Where the capture menu shows the combinations.
class CaptureMenuTexts {
 public:
  virtual ~CaptureMenuTexts() = default;
  // Replaces the text of the capture popup's item at a position.
  virtual void SetCaptureItemText(int position, int command, const std::string& text) = 0;
};

// Which of the four rows (in the order of HotKeyRows) the system refused.
using RefusedHotKeys = std::array<bool, 4>;

// Registers the four hot keys from the profile, in order. Each one the system
// refuses is reported in its own message and marked in `refused` when given;
// the others still work. The menu texts are rewritten whether or not
// registration succeeded. True when all four were registered.
bool RegisterHotKeys(const Profile& profile, GlobalHotKeys& hotKeys, CaptureMenuTexts* menu,
                     UserMessages& messages, RefusedHotKeys* refused = nullptr);
// Tries the refused rows again, quietly: a combination another program held
// may be free now. The rows that work now are cleared; true when one did.
bool RetryRefusedHotKeys(const Profile& profile, GlobalHotKeys& hotKeys, RefusedHotKeys& refused);
// Releases all four ids, registered or not.
void UnregisterHotKeys(GlobalHotKeys& hotKeys);

// Where no global hot keys work for the program: the `quillon capture …`
// commands to bind instead, and where this desktop binds a key to a command.
std::string HotKeyCommandsHelp(DesktopKind desktop);

}  // namespace quillon
