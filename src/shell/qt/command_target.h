// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// The state a command's user-interface items should show; filled by the
// target that handles the command. A command nobody handles is disabled.
struct CCmdUI {
  int m_nID = 0;
  bool m_bEnabled = true;
  bool m_bChecked = false;
  void Enable(bool on = true) { m_bEnabled = on; }
  void SetCheck(bool on = true) { m_bChecked = on; }
};

// Something that answers commands (a view, the frame, the application).
class CCommandTarget {
 public:
  virtual ~CCommandTarget() = default;
  // Runs the command; false when this target does not handle it.
  virtual bool OnCommand(int id) = 0;
  // Fills ui for a command this target handles and returns true; false when
  // it does not handle the command. The default: handled commands are enabled.
  virtual bool OnUpdateCommand(int id, CCmdUI& ui) {
    (void)ui;
    return HandlesCommand(id);
  }
  virtual bool HandlesCommand(int id) const = 0;
};

}  // namespace quillon
