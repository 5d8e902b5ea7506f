// SPDX-License-Identifier: MIT
#pragma once

#include "shell/capture/capture_controller.h"
#include "shell/qt/command_target.h"

class QMenuBar;
class QWidget;

namespace quillon {

class CQuillonCaptureView;

// The image view and its main window as the capture commands see them.
class CViewCaptureHost : public CaptureHost {
 public:
  explicit CViewCaptureHost(CQuillonCaptureView& view) : m_view(view) {}
  bool HasMainWindow() const override;
  bool IsMainWindowVisible() const override;
  void MinimizeMainWindow() override;
  void ShowMainWindow() override;
  void SetScrollSizes(int width, int height) override;
  CDocumentObserver* ClipboardOwner() override;

 private:
  QWidget* MainWindow() const;
  CQuillonCaptureView& m_view;
};

// The capture popup (the fourth menu) of a menu bar.
class CMenuBarCaptureTexts : public CaptureMenuTexts {
 public:
  explicit CMenuBarCaptureTexts(QMenuBar* menuBar) : m_menuBar(menuBar) {}
  void SetCaptureItemText(int position, int command, const std::string& text) override;

 private:
  QMenuBar* m_menuBar;
};

// The capture controller of an image view with its adapters, ready to be
// added to the view with AddCommandHandler; call controller().RegisterHotKeys()
// once the main window's menu exists.
class CViewCaptureCommands : public CCommandTarget {
 public:
  CViewCaptureCommands(CQuillonCaptureView& view, CQuillonCaptureDoc& doc, Profile& profile,
                       UserMessages& messages, QMenuBar* menuBar);
  bool OnCommand(int id) override { return m_controller.OnCommand(id); }
  bool HandlesCommand(int id) const override { return m_controller.HandlesCommand(id); }
  CCaptureController& controller() { return m_controller; }

 private:
  CViewCaptureHost m_host;
  CMenuBarCaptureTexts m_menu;
  CCaptureController m_controller;  // last: it uses the two above
};

}  // namespace quillon
