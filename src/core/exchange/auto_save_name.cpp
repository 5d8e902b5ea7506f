// SPDX-License-Identifier: MIT
#include "exchange/auto_save_name.h"

#include <algorithm>

namespace quillon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal string plus one, without leading zeros. Done on the digits
// themselves, so a number of any length advances without overflowing.
std::string Increment(std::string digits) {
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

}  // namespace

std::string NextAutoSaveName(const std::string& name) {
  const std::string ext = name.substr(name.size() >= 3 ? name.size() - 3 : 0);
  std::string stem = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
  size_t digitsStart = stem.size();
  while (digitsStart > 0 && IsDigit(stem[digitsStart - 1])) --digitsStart;
  const std::string next = Increment(stem.substr(digitsStart));
  stem.resize(digitsStart);
  return stem + next + "." + ext;
}

}  // namespace quillon
