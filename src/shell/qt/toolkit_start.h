// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// How the toolkit's own diagnostics are shown once it runs.
enum class ToolkitMessages {
  kOnStandardError,  // as Qt shows them (the window, the capture subcommand)
  kDebugOnly,        // only with QUILLON_DEBUG (a toolkit started to draw text)
};

// Held while the application object is made. A toolkit that cannot start (no
// display for the platform asked for, no platform plugin) then ends the
// program with one line on standard error, saying so and why, and exit status
// 1, where Qt would print its attempts and abort; the attempts go to the debug
// output. Once it goes, the toolkit's diagnostics are shown as `afterwards` says.
class ToolkitStartGuard {
 public:
  explicit ToolkitStartGuard(ToolkitMessages afterwards);
  ~ToolkitStartGuard();
  ToolkitStartGuard(const ToolkitStartGuard&) = delete;
  ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;

 private:
  ToolkitMessages m_afterwards;
};

}  // namespace quillon
