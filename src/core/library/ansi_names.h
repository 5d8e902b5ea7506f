// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Preset names are stored in the ANSI code page of a Simplified Chinese
// Windows system (code page 936, GBK), so files move between systems intact.

// The stored bytes as UTF-8 text; bytes that are not valid GBK are returned as
// they are rather than lost.
std::string AnsiNameToUtf8(std::string_view stored);
// Typed UTF-8 text as stored bytes; nothing for text with a character GBK
// cannot hold (an emoji), which must be refused rather than stored as other
// bytes no later lookup would find.
std::optional<std::string> Utf8ToAnsiName(std::string_view text);

}  // namespace quillon
