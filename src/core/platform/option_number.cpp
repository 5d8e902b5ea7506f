// SPDX-License-Identifier: MIT
#include "platform/option_number.h"

#include <charconv>

#include "platform/platform_texts.h"

namespace quillon {

// Parses the text as a decimal 64-bit integer and checks it against both bounds, which are
// themselves allowed.
std::optional<std::string> WholeNumberProblem(std::string_view text, int64_t lowest,
                                              int64_t highest) {
  const std::string given(text);
  int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts no plus sign, so "+5" is parsed from the 5.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // On overflow from_chars still moves past all the digits, so an overlong number gets the range
  // message, while "1s" stops at the s.
  if (ec == std::errc::invalid_argument || end != last || text.empty())
    return given + platform_texts::kNotAWholeNumber;
  if (ec == std::errc::result_out_of_range || value < lowest || value > highest)
    return given + platform_texts::kOutsideRange + std::to_string(lowest) +
           platform_texts::kRangeTo + std::to_string(highest);
  return std::nullopt;
}

}  // namespace quillon
