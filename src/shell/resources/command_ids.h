// SPDX-License-Identifier: MIT
#pragma once

// Command ids of the menus, the toolbar, the accelerators and the tray menu.
// Menus, presets and profiles refer to them: never renumber.
namespace quillon::cmd {

inline constexpr int kCaptureRegion = 32771;
inline constexpr int kCaptureWindow = 32772;
inline constexpr int kCaptureFullScreen = 32775;
inline constexpr int kCaptureRepeat = 32777;
inline constexpr int kExit = 32779;
inline constexpr int kRestore = 32780;
inline constexpr int kTrayExit = 32781;
inline constexpr int kHotKeys = 32782;
inline constexpr int kAddAccent = 32783;
inline constexpr int kClearAccents = 32784;
inline constexpr int kCaption = 32785;
inline constexpr int kResetDefaults = 32787;
inline constexpr int kCaptureMagnifier = 32788;
inline constexpr int kOpenImage = 32790;
inline constexpr int kUndoAccent = 32791;
inline constexpr int kAddPreset = 32793;
inline constexpr int kDeletePreset = 32794;
inline constexpr int kCrop = 32795;
// The monitor under the pointer; no menu item: a command line or a desktop
// action hands it to the running program.
inline constexpr int kCaptureMonitor = 32796;
// Pinning pictures on the screen and the capture history.
inline constexpr int kPinToScreen = 32797;
inline constexpr int kCaptureAndPin = 32798;
inline constexpr int kCaptureHistory = 32799;
// The text in the picture: copied out, or what is sensitive in it hidden.
inline constexpr int kCopyText = 32810;
inline constexpr int kCopyRegionText = 32811;
inline constexpr int kFindAndHide = 32812;
inline constexpr int kAdvancedSettings = 1022;

// The framework's standard commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kRecentFile1 = 57616;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
inline constexpr int kAppAbout = 57664;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Resource ids of the menus, toolbar and tray.
inline constexpr int kMainMenu = 128;
inline constexpr int kTrayMenu = 136;
inline constexpr int kTrayIcon = 135;

}  // namespace quillon::cmd
