// SPDX-License-Identifier: MIT
#include "toolkit_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "platform/program_folder.h"

namespace quillon {

const ToolkitEntry* ToolkitModule::Get() {
  if (m_tried) return m_entry;
  m_tried = true;
  const std::filesystem::path folder = ProgramFolder();
  std::string reason;
  for (const std::filesystem::path& path :
       {folder / QUILLON_TOOLKIT_NAME, folder / QUILLON_TOOLKIT_INSTALLED / QUILLON_TOOLKIT_NAME}) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reason = ::dlerror();
      break;
    }
    auto entry = reinterpret_cast<const ToolkitEntry* (*)()>(::dlsym(module, "QuillonToolkitEntry"));
    if (entry) m_entry = entry();
    if (!m_entry) reason = path.string() + ": not the toolkit module";
    break;
  }
  if (!m_entry)
    std::fprintf(stderr, "quillon: cannot load the window toolkit: %s\n",
                 reason.empty() ? QUILLON_TOOLKIT_NAME " not found" : reason.c_str());
  return m_entry;
}

}  // namespace quillon
