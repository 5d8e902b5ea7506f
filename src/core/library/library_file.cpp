// SPDX-License-Identifier: MIT
#include "library/library_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "library/library_texts.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"

namespace quillon {

std::string LibraryFileReadPath(const std::string& fileName) {
  const ProgramPlaces places = CurrentProgramPlaces();
  const std::string own = places.userFolder + "/" + fileName;
  const std::string shipped = places.shippedFolder + "/" + fileName;
  std::error_code ec;
  if (!std::filesystem::exists(own, ec) && std::filesystem::exists(shipped, ec)) return shipped;
  return own;
}

std::string LibraryFileSavePath(const std::string& fileName) {
  return CurrentProgramPlaces().userFolder + "/" + fileName;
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
  // The user's data folder is made by the first save, never by reading.
  if (FolderOf(path) == CurrentProgramPlaces().userFolder) CreateFolderForWriting(FolderOf(path));
  auto reason = WriteFileAtomically(path, bytes);
  if (!reason) return std::nullopt;
  return std::string(library_texts::kSaveFailed) + path + "\n" + *reason;
}

std::string DamagedLibraryMessage(const std::string& path, size_t kept) {
  return std::string(library_texts::kDamagedBefore) + std::to_string(kept) +
         library_texts::kDamagedAfter + path;
}

}  // namespace quillon
