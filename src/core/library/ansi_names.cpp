// SPDX-License-Identifier: MIT
#include "library/ansi_names.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace quillon {

namespace {

constexpr const char* kAnsiCodePage = "CP936";
constexpr const char* kUtf8 = "UTF-8";

// One iconv conversion descriptor, closed when it goes.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (valid()) iconv_close(m_cd);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// The whole text converted, or nothing when any part of it cannot be.
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from) {
  IconvHandle cd(to, from);
  if (!cd.valid()) return std::nullopt;
  // Either direction needs at most three output bytes per input byte (the
  // single byte 0x80 is the euro sign, three bytes in UTF-8; UTF-8 never grows).
  std::vector<char> out(text.size() * 3 + 4);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
    return std::nullopt;
  return std::string(out.data(), outPtr);
}

}  // namespace

std::string AnsiNameToUtf8(std::string_view stored) {
  auto text = Convert(stored, kUtf8, kAnsiCodePage);
  return text ? *text : std::string(stored);
}

std::optional<std::string> Utf8ToAnsiName(std::string_view text) {
  return Convert(text, kAnsiCodePage, kUtf8);
}

}  // namespace quillon
