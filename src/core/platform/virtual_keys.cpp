// SPDX-License-Identifier: MIT
#include "platform/virtual_keys.h"

#include <array>
#include <utility>

namespace quillon {

namespace {

// Virtual keys that are neither letters, digits nor function keys.
constexpr std::array<std::pair<int, uint32_t>, 31> kNamedKeys{{
    {0x08, 0xff08},  // backspace
    {0x09, 0xff09},  // tab
    {0x0D, 0xff0d},  // return
    {0x13, 0xff13},  // pause
    {0x1B, 0xff1b},  // escape
    {0x20, 0x0020},  // space
    {0x21, 0xff55},  // page up
    {0x22, 0xff56},  // page down
    {0x23, 0xff57},  // end
    {0x24, 0xff50},  // home
    {0x25, 0xff51},  // left
    {0x26, 0xff52},  // up
    {0x27, 0xff53},  // right
    {0x28, 0xff54},  // down
    {0x29, 0xff60},  // select
    {0x2A, 0xff61},  // print
    {0x2B, 0xff62},  // execute
    {0x2C, 0xff61},  // print screen
    {0x2D, 0xff63},  // insert
    {0x2E, 0xffff},  // delete
    {0x2F, 0xff6a},  // help
    {0x5B, 0xffeb},  // left Windows key
    {0x5C, 0xffec},  // right Windows key
    {0x5D, 0xff67},  // menu
    {0x6A, 0xffaa},  // keypad *
    {0x6B, 0xffab},  // keypad +
    {0x6C, 0xffac},  // keypad separator
    {0x6D, 0xffad},  // keypad -
    {0x6E, 0xffae},  // keypad .
    {0x6F, 0xffaf},  // keypad /
    {0x90, 0xff7f},  // num lock
}};

}  // namespace

uint32_t VirtualKeyToKeySym(int vk) {
  if (vk >= '0' && vk <= '9') return static_cast<uint32_t>(vk);
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint32_t>(vk - 'A' + 'a');
  if (vk >= 0x60 && vk <= 0x69) return 0xffb0 + static_cast<uint32_t>(vk - 0x60);  // keypad 0-9
  if (vk >= 0x70 && vk <= 0x87) return 0xffbe + static_cast<uint32_t>(vk - 0x70);  // F1-F24
  for (const auto& [code, keysym] : kNamedKeys)
    if (code == vk) return keysym;
  return 0;
}

}  // namespace quillon
