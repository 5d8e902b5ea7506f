// SPDX-License-Identifier: MIT
#include "platform/path_parts.h"

namespace quillon {

// Splits on the text alone: "/tmp/a" gives "/tmp" and "a", while "/tmp/a/" gives "/tmp/a" and an
// empty name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace quillon
