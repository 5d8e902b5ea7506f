// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "toolkit_entry.h"

namespace quillon {

// Loads the toolkit module on first use: beside the executable (a build or a portable
// copy), else from the installed library folder. It stays loaded until the process
// ends (the toolkit's libraries are not made to be unloaded).
class ToolkitModule {
 public:
  ToolkitModule() = default;
  ToolkitModule(const ToolkitModule&) = delete;
  ToolkitModule& operator=(const ToolkitModule&) = delete;

  // The entry table, or null after telling standard error why it could not be loaded.
  const ToolkitEntry* Get();

 private:
  const ToolkitEntry* m_entry = nullptr;
  bool m_tried = false;
};

}  // namespace quillon
