// SPDX-License-Identifier: MIT
#include "platform/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/path_parts.h"

namespace quillon {

namespace {

namespace fs = std::filesystem;

// Works out where the shipped data and the user's own data live. CurrentProgramPlaces hands the
// executable's folder and the XDG directories to FindProgramPlaces, which first settles whether
// the copy is portable and then picks both folders. AccentFolders and AutoSaveFolder derive their
// answers from that result. The lookups only read the environment and the file system;
// CreateFolderForWriting is the one step that changes the disk.
constexpr const char* kUserFolderName = "Quillon";
constexpr const char* kShippedFolderName = "quillon";

bool IsFolder(const std::string& path) {
  // The error_code form does not throw, so a missing or unreachable path simply counts as no
  // folder.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Either mark is enough: an Accents folder beside the program, or anything there named "portable".
bool IsPortable(const std::string& programFolder) {
  std::error_code ec;
  return IsFolder(programFolder + "/Accents") || fs::exists(programFolder + "/portable", ec);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The elements of a colon-separated list, empty ones left out.
std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= list.size()) {
    // The list's end stands in for a missing colon, and start then passes it, ending the loop:
    // "/a::/b" gives "/a" and "/b".
    const size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start) parts.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  return parts;
}

// The first of the install's own data folder and the XDG data directories'
// "quillon" that exists; the install's own when none does.
std::string FindShippedFolder(const std::string& programFolder, const std::string& shareFromBin,
                              const XdgDataDirectories& xdg) {
  // Resolves ".." in the text alone: "/opt/q/bin" with "../share/quillon" gives
  // "/opt/q/share/quillon".
  const std::string own = (fs::path(programFolder) / shareFromBin).lexically_normal().string();
  std::vector<std::string> candidates{own, xdg.dataHome + "/" + kShippedFolderName};
  for (const std::string& dir : xdg.dataDirs) candidates.push_back(dir + "/" + kShippedFolderName);
  for (const std::string& candidate : candidates)
    if (IsFolder(candidate)) return candidate;
  return own;
}

}  // namespace

XdgDataDirectories XdgDataDirectories::FromEnvironment() {
  XdgDataDirectories xdg;
  // Relative values are invalid and ignored, as the base directory rules say.
  xdg.dataHome = Environment("XDG_DATA_HOME");
  if (xdg.dataHome.empty() || xdg.dataHome.front() != '/') {
    const std::string home = Environment("HOME");
    xdg.dataHome = (home.empty() ? std::string(".") : home) + "/.local/share";
  }
  // front() needs a non-empty string, which SplitPathList guarantees.
  for (const std::string& dir : SplitPathList(Environment("XDG_DATA_DIRS")))
    if (dir.front() == '/') xdg.dataDirs.push_back(dir);
  if (xdg.dataDirs.empty()) xdg.dataDirs = {"/usr/local/share", "/usr/share"};
  return xdg;
}

ProgramPlaces FindProgramPlaces(const std::string& programFolder, const std::string& shareFromBin,
                                const XdgDataDirectories& xdg) {
  ProgramPlaces places;
  places.programFolder = programFolder;
  places.portable = IsPortable(programFolder);
  const std::string userData = xdg.dataHome + "/" + kUserFolderName;
  if (places.portable) {
    places.shippedFolder = programFolder;
    // A portable copy in a folder the user may not write still reads its shipped files there, but
    // keeps the user's under the XDG data folder.
    places.userFolder = access(programFolder.c_str(), W_OK) == 0 ? programFolder : userData;
  } else {
    places.shippedFolder = FindShippedFolder(programFolder, shareFromBin, xdg);
    places.userFolder = userData;
  }
  return places;
}

ProgramPlaces CurrentProgramPlaces() {
  return FindProgramPlaces(ProgramFolder(), QUILLON_SHARE_FROM_BIN,
                           XdgDataDirectories::FromEnvironment());
}

std::string ProgramFolder() {
  std::error_code ec;
  // The link names the executable itself, so starting through a symbolic link still finds the real
  // folder.
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return FolderOf(exe.string());
}

std::vector<std::string> AccentFolders(const ProgramPlaces& places) {
  std::vector<std::string> folders{places.userFolder + "/Accents"};
  const std::string shipped = places.shippedFolder + "/Accents";
  // In a writable portable copy both paths are the same, and listing it twice would repeat its
  // contents. The user's folder stays first.
  if (shipped != folders.front()) folders.push_back(shipped);
  return folders;
}

std::vector<std::string> AccentFolders() { return AccentFolders(CurrentProgramPlaces()); }

std::string AutoSaveFolder(const ProgramPlaces& places, const std::string& picturesFolder) {
  // A portable copy that cannot write beside itself has another userFolder and so saves to the
  // pictures folder.
  if (places.portable && places.userFolder == places.programFolder) return places.programFolder;
  return picturesFolder;
}

void CreateFolderForWriting(const std::string& folder) {
  // A failure shows when the file itself cannot be written, with its reason.
  std::error_code ignored;
  fs::create_directories(folder, ignored);
}

}  // namespace quillon
