// SPDX-License-Identifier: MIT
#include "toolkit_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/program_folder.h"

namespace quillon {

namespace {

// Why a module was refused, as the end of "cannot load the window toolkit: ".
std::string OpenFailure(const std::filesystem::path& path, std::string_view error) {
  // A module of another build calls a core function this executable lacks.
  constexpr std::string_view kUndefined = "undefined symbol: ";
  // An error ending in "undefined symbol: foo" becomes "(it needs foo)"; other text is returned
  // unchanged.
  if (const size_t at = error.find(kUndefined); at != std::string_view::npos)
    return path.string() + " belongs to another build of quillon (it needs " +
           std::string(error.substr(at + kUndefined.size())) +
           "); install the program and its module from one build";
  return std::string(error);
}

std::string VersionFailure(const std::filesystem::path& path, int version) {
  return path.string() + " has entry table version " + std::to_string(version) +
         ", this quillon needs " + std::to_string(kToolkitEntryVersion) +
         "; install the program and its module from one build";
}

}  // namespace

const ToolkitEntry* ToolkitModule::Get() {
  if (m_tried) return m_entry;
  // Set before the attempt, so a failure is also remembered: later calls return null without
  // searching or printing again.
  m_tried = true;
  const std::filesystem::path folder = ProgramFolder();
  std::string reason;
  // The first path that exists decides. A module beside the executable that fails to load is
  // reported, not passed over for the installed one.
  for (const std::filesystem::path& path :
       {folder / QUILLON_TOOLKIT_NAME, folder / QUILLON_TOOLKIT_INSTALLED / QUILLON_TOOLKIT_NAME}) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // RTLD_NOW resolves the module's functions here, so a missing one fails this call and reaches
    // OpenFailure instead of ending the program at a later call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reason = OpenFailure(path, ::dlerror());
      break;
    }
    auto entry = reinterpret_cast<const ToolkitEntry* (*)()>(::dlsym(module, "QuillonToolkitEntry"));
    const ToolkitEntry* table = entry ? entry() : nullptr;
    // The version is compared before the table is published, since a different layout would make
    // its function pointers unusable.
    if (!table)
      reason = path.string() + ": not the toolkit module";
    else if (table->version != kToolkitEntryVersion)
      reason = VersionFailure(path, table->version);
    else
      m_entry = table;
    break;
  }
  // An empty reason here means neither path existed.
  if (!m_entry)
    std::fprintf(stderr, "quillon: cannot load the window toolkit: %s\n",
                 reason.empty() ? QUILLON_TOOLKIT_NAME " not found" : reason.c_str());
  return m_entry;
}

}  // namespace quillon
