// SPDX-License-Identifier: MIT
#include "platform/virtual_keys.h"

#include <array>
#include <string>

namespace quillon {

namespace {

// Virtual keys that are neither letters, digits nor function keys, with their
// X key symbols and those symbols' names.
struct NamedKey {
  int virtualKey;
  uint32_t keysym;
  const char* name;
};
constexpr std::array<NamedKey, 31> kNamedKeys{{
    {0x08, 0xff08, "BackSpace"},     // backspace
    {0x09, 0xff09, "Tab"},           // tab
    {0x0D, 0xff0d, "Return"},        // return
    {0x13, 0xff13, "Pause"},         // pause
    {0x1B, 0xff1b, "Escape"},        // escape
    {0x20, 0x0020, "space"},         // space
    {0x21, 0xff55, "Prior"},         // page up
    {0x22, 0xff56, "Next"},          // page down
    {0x23, 0xff57, "End"},           // end
    {0x24, 0xff50, "Home"},          // home
    {0x25, 0xff51, "Left"},          // left
    {0x26, 0xff52, "Up"},            // up
    {0x27, 0xff53, "Right"},         // right
    {0x28, 0xff54, "Down"},          // down
    {0x29, 0xff60, "Select"},        // select
    {0x2A, 0xff61, "Print"},         // print
    {0x2B, 0xff62, "Execute"},       // execute
    {0x2C, 0xff61, "Print"},         // print screen
    {0x2D, 0xff63, "Insert"},        // insert
    {0x2E, 0xffff, "Delete"},        // delete
    {0x2F, 0xff6a, "Help"},          // help
    {0x5B, 0xffeb, "Super_L"},       // left Windows key
    {0x5C, 0xffec, "Super_R"},       // right Windows key
    {0x5D, 0xff67, "Menu"},          // menu
    {0x6A, 0xffaa, "KP_Multiply"},   // keypad *
    {0x6B, 0xffab, "KP_Add"},        // keypad +
    {0x6C, 0xffac, "KP_Separator"},  // keypad separator
    {0x6D, 0xffad, "KP_Subtract"},   // keypad -
    {0x6E, 0xffae, "KP_Decimal"},    // keypad .
    {0x6F, 0xffaf, "KP_Divide"},     // keypad /
    {0x90, 0xff7f, "Num_Lock"},      // num lock
}};

}  // namespace

uint32_t VirtualKeyToKeySym(int vk) {
  if (vk >= '0' && vk <= '9') return static_cast<uint32_t>(vk);
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint32_t>(vk - 'A' + 'a');
  if (vk >= 0x60 && vk <= 0x69) return 0xffb0 + static_cast<uint32_t>(vk - 0x60);  // keypad 0-9
  if (vk >= 0x70 && vk <= 0x87) return 0xffbe + static_cast<uint32_t>(vk - 0x70);  // F1-F24
  for (const NamedKey& key : kNamedKeys)
    if (key.virtualKey == vk) return key.keysym;
  return 0;
}

std::string VirtualKeyName(int vk) {
  const uint32_t keysym = VirtualKeyToKeySym(vk);
  if (keysym == 0) return {};
  if ((keysym >= '0' && keysym <= '9') || (keysym >= 'a' && keysym <= 'z'))
    return std::string(1, static_cast<char>(keysym));
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return "KP_" + std::to_string(keysym - 0xffb0);
  if (keysym >= 0xffbe && keysym <= 0xffd5) return "F" + std::to_string(keysym - 0xffbe + 1);
  for (const NamedKey& key : kNamedKeys)
    if (key.virtualKey == vk) return key.name;
  return {};
}

}  // namespace quillon
