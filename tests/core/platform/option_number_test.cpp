// SPDX-License-Identifier: MIT
#include "platform/option_number.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// Checks WholeNumberProblem, which returns nothing for a good number and otherwise a message
// starting with the text as given. Text that is no decimal whole number gets one message, a number
// outside the inclusive bounds another that names them.
TEST(WholeNumberProblemTest, SaysShortlyWhatIsWrongWithTheText) {
  const struct {
    const char* text;
    int64_t lowest, highest;
    const char* problem;  // null: a good number
  } cases[] = {
      {"0", 0, 100, nullptr},
      {"+7", 0, 100, nullptr},
      {"100", 0, 100, nullptr},
      {"-3", -5, 5, nullptr},
      {"1s", 0, 2147483647, "1s 不是整数"},
      {"", 0, 1, " 不是整数"},
      {"1.5", 0, 9, "1.5 不是整数"},
      {"0x10", 0, 99, "0x10 不是整数"},
      {"101", 0, 100, "101 不在允许的范围内: 0 到 100"},
      {"-1", 1, 8, "-1 不在允许的范围内: 1 到 8"},
      {"99999999999999999999", 0, 100, "99999999999999999999 不在允许的范围内: 0 到 100"},
  };
  // Twenty nines do not fit in int64_t, yet count as out of range.
  for (const auto& c : cases) {
    const auto problem = WholeNumberProblem(c.text, c.lowest, c.highest);
    if (c.problem)
      EXPECT_EQ(problem, std::string(c.problem)) << c.text;
    else
      EXPECT_FALSE(problem) << c.text << ": " << *problem;
  }
}

}  // namespace
}  // namespace quillon::test
