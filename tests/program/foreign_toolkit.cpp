// SPDX-License-Identifier: MIT
// A toolkit module of another build, for the loader's refusals: its entry table has
// another layout, or (QUILLON_CALLS_MISSING_CORE) it calls a core function this
// executable does not have.
#include "toolkit_entry.h"

#ifdef QUILLON_CALLS_MISSING_CORE
namespace quillon {
void CoreFunctionOfAnotherBuild();
}
#endif

extern "C" __attribute__((visibility("default"))) const quillon::ToolkitEntry*
QuillonToolkitEntry() {
#ifdef QUILLON_CALLS_MISSING_CORE
  quillon::CoreFunctionOfAnotherBuild();
#endif
  static const quillon::ToolkitEntry entry{quillon::kToolkitEntryVersion + 1, nullptr, nullptr,
                                           nullptr};
  return &entry;
}
