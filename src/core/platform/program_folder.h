// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quillon {

// The XDG base directories the installed program's folders are found from.
struct XdgDataDirectories {
  std::string dataHome;               // $XDG_DATA_HOME, else $HOME/.local/share
  std::vector<std::string> dataDirs;  // $XDG_DATA_DIRS, else /usr/local/share and /usr/share

  static XdgDataDirectories FromEnvironment();
};

// Where the program's files are. A portable copy (the executable's folder
// holds an "Accents" folder, as the build's does, or a file named "portable")
// keeps everything beside the executable. An installed copy reads what it
// ships from share/quillon (its own prefix's first, then along the XDG data
// directories) and keeps the user's own files in $XDG_DATA_HOME/Quillon.
struct ProgramPlaces {
  bool portable = false;
  std::string programFolder;  // the executable's folder
  // What the program comes with: its Accents, default libraries.
  std::string shippedFolder;
  // Where it keeps the user's files (presets.lib, filters.lib, the user's
  // Accents, drag-out files): beside the executable in a portable copy whose
  // folder is writable, the per-user data folder otherwise. Created when first
  // written to, never by reading.
  std::string userFolder;
};

// The places of a program whose executable is in `programFolder`;
// `shareFromBin` is the install's data folder relative to its executable's
// ("../share/quillon").
ProgramPlaces FindProgramPlaces(const std::string& programFolder, const std::string& shareFromBin,
                                const XdgDataDirectories& xdg);
// The places of this process.
ProgramPlaces CurrentProgramPlaces();

// The folder that holds the running executable, without a trailing separator.
std::string ProgramFolder();

// The folders whose *.bmp files are the accents, the user's before the
// shipped ones (the same folder once).
std::vector<std::string> AccentFolders(const ProgramPlaces& places);
std::vector<std::string> AccentFolders();

// The folder of the default automatic-save name: beside the executable in a
// portable copy whose folder is writable, the user's pictures folder otherwise
// (never a hidden folder).
std::string AutoSaveFolder(const ProgramPlaces& places, const std::string& picturesFolder);

// Makes `folder` and its parents when they are missing; the program's own
// folders are made this way just before the first file is written into them.
void CreateFolderForWriting(const std::string& folder);

}  // namespace quillon
