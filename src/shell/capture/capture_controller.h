// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTimer>
#include <memory>

#include "capture/capture_routines.h"
#include "capture/hot_keys.h"
#include "shell/capture/accessible_lookup.h"
#include "shell/capture/overlay_runner.h"
#include "shell/capture/window_capture_commands.h"
#include "shell/desktop/capture_platform.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/qt/command_target.h"

class QWidget;

namespace quillon {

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

}  // namespace quillon
