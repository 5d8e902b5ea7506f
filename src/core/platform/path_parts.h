// SPDX-License-Identifier: MIT
// The folder and the name of a path, split at its last separator the way the
// system resolves it, so a lock, a temporary file and a folder to create all
// land where the path itself does.
#pragma once

#include <string>

namespace quillon {

// The folder holding `path`: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// What follows the last separator (the whole path when there is none).
std::string NameOf(const std::string& path);

}  // namespace quillon
