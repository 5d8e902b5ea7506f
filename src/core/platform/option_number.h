// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// What is wrong with `text` as a whole number from `lowest` to `highest` (a
// command-line option's value), in the user's language and short ("1s 不是整数",
// "200 不在允许的范围内: 0 到 100"); nothing when it is one.
std::optional<std::string> WholeNumberProblem(std::string_view text, int64_t lowest,
                                              int64_t highest);

}  // namespace quillon
