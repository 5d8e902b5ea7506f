// SPDX-License-Identifier: MIT
#include "shell/qt/pictures_folder.h"

#include <QStandardPaths>

#include "platform/program_folder.h"

namespace quillon {

// Looks up Qt's writable pictures location and hands it, with the program's places, to the choice
// of automatic-save folder.
std::string PicturesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}

std::string DefaultAutoSaveFolder(const ProgramPlaces& places) {
  return AutoSaveFolder(places, PicturesFolder());
}

}  // namespace quillon
