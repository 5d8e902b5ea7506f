// SPDX-License-Identifier: MIT
#include "platform/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillon {

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  return path.substr(0, slash);
}

std::string ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return FolderOf(exe.string());
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/Quillon";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/Quillon";
}

std::string WritableProgramFolder() {
  std::string folder = ProgramFolder();
  if (access(folder.c_str(), W_OK) == 0) return folder;
  std::string data = UserDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  return data;
}

std::vector<std::string> AccentFolders() {
  std::vector<std::string> folders{ProgramFolder() + "/Accents"};
  const std::string user = UserDataFolder() + "/Accents";
  if (user != folders.front()) folders.push_back(user);
  return folders;
}

}  // namespace quillon
