// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quillon {

// The folder that holds the running executable, without a trailing separator.
std::string ProgramFolder();

// The per-user data folder ($XDG_DATA_HOME/Quillon, default ~/.local/share/Quillon)
// used for the files the program writes when its own folder is read-only.
std::string UserDataFolder();

// The folder the program writes its own files to: the program folder when it is
// writable, the per-user data folder otherwise (created on demand).
std::string WritableProgramFolder();

// The folders whose *.bmp files are the accents: "Accents" in the program
// folder, and in the per-user data folder when that is another one.
std::vector<std::string> AccentFolders();

// Everything before the last path separator (the whole string when there is none).
std::string FolderOf(const std::string& path);

}  // namespace quillon
