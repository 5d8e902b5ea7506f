// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <functional>
#include <map>
#include <memory>

#include "shell/qt/command_target.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace quillon {

class PinBoard;
class CQuillonCaptureDoc;
class Profile;

// The main window's pin and history commands: pin the shown picture where it
// was captured, the "capture and pin" switch ("History"/"PinAfterCapture" in
// the profile) and the capture history's window, on a toolbar of their own.
class PinCommands : public CCommandTarget {
 public:
  // `showHistory` opens the history's window.
  PinCommands(CQuillonCaptureDoc& doc, PinBoard& pins, Profile& profile,
              std::function<void()> showHistory);
  ~PinCommands() override;

  // Adds the commands' toolbar to the main window.
  void AddToolBar(QMainWindow& window);
  // After a finished capture: pins it when "capture and pin" is on.
  void Captured();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;

 private:
  void PinShownPicture();

  CQuillonCaptureDoc& m_doc;
  PinBoard& m_pins;
  Profile& m_profile;
  std::function<void()> m_showHistory;
  std::map<int, QAction*> m_actions;
};

}  // namespace quillon
