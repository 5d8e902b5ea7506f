// SPDX-License-Identifier: MIT
#include "library/library_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "library/library_texts.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"

namespace quillon {

std::string LibraryFileReadPath(const std::string& fileName) {
  const std::string own = ProgramFolder() + "/" + fileName;
  const std::string saved = LibraryFileSavePath(fileName);
  std::error_code ec;
  return std::filesystem::exists(saved, ec) ? saved : own;
}

std::string LibraryFileSavePath(const std::string& fileName) {
  return WritableProgramFolder() + "/" + fileName;
}

std::optional<std::vector<uint8_t>> ReadLibraryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> SaveLibraryFile(const std::string& path,
                                           std::span<const uint8_t> bytes) {
  auto reason = WriteFileAtomically(path, bytes, FileSync::kAlways);
  if (!reason) return std::nullopt;
  return std::string(library_texts::kSaveFailed) + path + "\n" + *reason;
}

std::string DamagedLibraryMessage(const std::string& path, size_t kept) {
  return std::string(library_texts::kDamagedBefore) + std::to_string(kept) +
         library_texts::kDamagedAfter + path;
}

}  // namespace quillon
