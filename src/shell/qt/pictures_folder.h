// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

struct ProgramPlaces;

// The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs (what
// `xdg-user-dir PICTURES` names), else ~/Pictures. It may not exist yet.
std::string PicturesFolder();

// The folder of the default automatic-save name for these places: beside a
// portable executable, in the pictures folder otherwise.
std::string DefaultAutoSaveFolder(const ProgramPlaces& places);

}  // namespace quillon
