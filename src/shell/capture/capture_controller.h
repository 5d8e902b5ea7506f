// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTimer>
#include <memory>

#include "capture/capture_routines.h"
#include "capture/hot_keys.h"
#include "shell/capture/accessible_lookup.h"
#include "shell/capture/capture_commands.h"
#include "shell/capture/capture_platform.h"
#include "shell/capture/overlay_runner.h"
#include "shell/qt/command_target.h"
#include "shell/x11/x11_connection.h"

class QMenuBar;
class QWidget;

namespace quillon {

class CQuillonCaptureView;
class GlobalHotKeys;
class PortalGlobalShortcuts;
class Profile;
class UserMessages;

// Everything an image view needs for capturing, as one of its command
// handlers: the five capture commands with their timers, the hot-keys
// command, the screen and the window tree of the session's back end (X11, or
// the desktop portal on Wayland) and the global hot keys over the toolkit's X
// connection. Without an X server or a portal captures report that the screen
// cannot be read; where there are no global hot keys none are registered.
class CCaptureController : public CCommandTarget {
 public:
  CCaptureController(CQuillonCaptureDoc& doc, CaptureHost& host, Profile& profile,
                     UserMessages& messages, CaptureMenuTexts* menu, QWidget* dialogParent);
  ~CCaptureController() override;

  // A combination another program holds is tried again this often, and when
  // the hot-keys dialog opens, until it is free.
  static constexpr int kHotKeyRetryMs = 60000;

  // Registers the four hot keys and rewrites the capture menu; true when all
  // four were registered. Called once the main window exists.
  bool RegisterHotKeys();
  void UnregisterHotKeys();
  // Tries the refused combinations again, quietly.
  void RetryRefusedHotKeys();
  const RefusedHotKeys& refusedHotKeys() const { return m_refused; }
  bool IsRetryingHotKeys() const { return m_hotKeyRetry.isActive(); }

  bool OnCommand(int id) override;
  bool HandlesCommand(int id) const override;

  CCaptureCommands& commands() { return m_commands; }
  // What the hot-keys dialog adds under its rows: that the desktop holds the
  // hot keys (and their triggers), or that there are none here and how to
  // bind a desktop key to the command line instead; empty on X11.
  QString HotKeysNotice() const;

 private:
  // Notes and questions of a grab as message boxes over the window.
  CapturePrompts WindowPrompts();

  Profile& m_profile;
  UserMessages& m_messages;
  CaptureMenuTexts* m_menu;
  QWidget* m_dialogParent;
  X11Connection m_connection;
  CapturePlatform m_platform;
  std::unique_ptr<CAccessibleLookup> m_lookup;  // null without an X server
  COverlayDialogRunner m_overlay;
  CCaptureRoutines m_routines;
  CCaptureCommands m_commands;
  std::unique_ptr<GlobalHotKeys> m_hotKeys;
  PortalGlobalShortcuts* m_portalShortcuts = nullptr;  // m_hotKeys, where the portal holds them
  bool m_bHotKeysMissing = false;
  RefusedHotKeys m_refused{};
  QTimer m_hotKeyRetry;
};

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
