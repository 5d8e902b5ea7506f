// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// Modifier bits of a hot key, as stored and registered.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
inline constexpr unsigned kModWin = 8;

// System-wide key combinations delivered to the program whatever window has
// the focus. Keys are Windows virtual-key codes (see virtual_keys.h).
class GlobalHotKeys {
 public:
  virtual ~GlobalHotKeys() = default;
  // False when the system refuses the combination (another program holds it,
  // or the key does not exist here).
  virtual bool RegisterHotKey(int id, unsigned modifiers, int virtualKey) = 0;
  // Releases a combination; an id that is not registered is ignored.
  virtual void UnregisterHotKey(int id) = 0;
};

}  // namespace quillon
