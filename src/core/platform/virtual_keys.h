// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// The X key symbol of a Windows virtual-key code, so that stored hot keys
// mean the same key here; 0 when the code names no key on this system.
uint32_t VirtualKeyToKeySym(int virtualKey);

// The name of that key symbol ("r", "F5", "Print", "space"), as shortcut
// triggers in the desktop's notation use it; empty when there is none.
std::string VirtualKeyName(int virtualKey);

}  // namespace quillon
