// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace quillon {

// The X key symbol of a Windows virtual-key code, so that stored hot keys
// mean the same key here; 0 when the code names no key on this system.
uint32_t VirtualKeyToKeySym(int virtualKey);

}  // namespace quillon
