// SPDX-License-Identifier: MIT
#include "shell/app/command_table.h"

#include <algorithm>
#include <array>

#include "shell/resources/command_ids.h"

namespace quillon {

namespace {

using namespace cmd;

// Holds the fixed tables behind the window's menus, tray menu, toolbar and shortcuts, and hands
// them out as views. A command id ties the tables together: a menu row gives its text, kToolBar
// its button, kAccelerators its keys and kStrings its prompt and tooltip. AllCommandIds merges the
// ids so that the frame can make an action for each before it builds a menu or toolbar. The tables
// are constants and need no setup.
constexpr MenuItem kFileMenu[] = {
    {kOpenImage, "打开图像(&O)"},
    {kFileSaveAs, "另存为(&A)..."},
    {0, nullptr},
    {kPrint, "打印(&P)...\tCtrl+P"},
    {kPrintPreview, "打印预览(&V)"},
    {kPrintSetup, "打印设置(&R)..."},
    {0, nullptr},
    {kRecentFile1, "最近文件"},
    {0, nullptr},
    {kExit, "退出(&X)"},
};

// The text after a tab is display only. The key itself works through its row in kAccelerators, so
// a shortcut has to be changed in both places.
constexpr MenuItem kEditMenu[] = {
    {kEditCopy, "复制(&C)\tCtrl+C"},
    {kEditPaste, "粘贴(&P)\tCtrl+V"},
    {kUndoAccent, "撤消图案\tCtrl+Z"},
    {0, nullptr},
    {kAddPreset, "添加到预设中..."},
    {kDeletePreset, "删除预设"},
};

constexpr MenuItem kViewMenu[] = {
    {kViewToolBar, "工具栏(&T)"},
    {kViewStatusBar, "状态栏(&S)"},
};

constexpr MenuItem kCaptureMenu[] = {
    {kCaptureRegion, "选定区域(&R)"},
    {kCaptureMagnifier, "选定区域(使用放大镜)"},
    {kCaptureWindow, "窗口(&W)"},
    {kCaptureFullScreen, "全屏幕(&F)"},
    {kCaptureRepeat, "重复上次捕捉(&P)"},
};

constexpr MenuItem kToolsMenu[] = {
    {kCrop, "剪裁捕捉的图像(&C)"},
    {0, nullptr},
    {kCopyText, "复制图中文字(&T)"},
    {kCopyRegionText, "复制选定区域的文字(&G)..."},
    {kFindAndHide, "查找并隐藏敏感文字(&H)..."},
    {0, nullptr},
    {kAddAccent, "添加图案(&A)..."},
    {kCaption, "添加说明(&E)..."},
    {0, nullptr},
    {kClearAccents, "清除图案(&L)"},
};

constexpr MenuItem kSettingsMenu[] = {
    {kHotKeys, "快捷键(&O)..."},
    {kAdvancedSettings, "高级(&A)..."},
    {0, nullptr},
    {kResetDefaults, "重置为默认值(&R)"},
};

constexpr MenuItem kAboutMenu[] = {
    {kAppAbout, "关于 Quillon"},
};

constexpr MenuPopup kMenuBar[] = {
    {"文件(&F)", kFileMenu},   {"编辑(&E)", kEditMenu},     {"查看(&V)", kViewMenu},
    {"捕捉(&C)", kCaptureMenu}, {"工具(&T)", kToolsMenu},    {"设置(&S)", kSettingsMenu},
    {"关于 Quillon(&H)", kAboutMenu},
};

// The capture rows reuse the main menu's ids under other texts, so the same command runs from
// either place. kRestore and kTrayExit have no row in the menu bar.
constexpr MenuItem kTrayItems[] = {
    {kRestore, "恢复 Quillon 窗口(&R)"},
    {0, nullptr},
    {kCaptureRegion, "捕捉选定区域(&S)"},
    {kCaptureWindow, "捕捉窗口(&W)"},
    {kCaptureFullScreen, "捕捉全屏幕(&F)"},
    {kCaptureRepeat, "重复上次捕捉(&P)"},
    {0, nullptr},
    {kAdvancedSettings, "设置(&E)"},
    {0, nullptr},
    {kTrayExit, "退出(&X)"},
};

// Each button's id also has a row in kMenuBar, so button and menu item share one action.
constexpr int kToolBar[] = {
    kOpenImage, kFileSaveAs, 0, kEditCopy, 0, kPrint, 0, kAddAccent, kCaption, 0,
    kUndoAccent, kClearAccents, 0, kResetDefaults, 0, kCaptureRegion, kCaptureMagnifier,
    kCaptureWindow, kCaptureFullScreen, 0, kCaptureRepeat, 0, kCrop,
};

// An id may have several rows, one per key: kEditCopy answers to Ctrl+C and Ctrl+Ins. A key may
// stand here only once, because Qt treats a shortcut shared by two enabled actions as ambiguous
// and triggers neither.
constexpr Accelerator kAccelerators[] = {
    {kEditCopy, "Ctrl+C"},      {kEditCopy, "Ctrl+Ins"},     {kEditPaste, "Ctrl+V"},
    {kEditPaste, "Shift+Ins"},  {kPrint, "Ctrl+P"},          {kFileSaveAs, "Ctrl+S"},
    {kUndoAccent, "Ctrl+Z"},    {kNextPane, "F6"},           {kPrevPane, "Shift+F6"},
    {kEditUndo, "Alt+Backspace"}, {kEditCut, "Shift+Del"},   {kEditCut, "Ctrl+X"},
    {kEditRedo, "Ctrl+Y"},
};

constexpr CommandString kStrings[] = {
    // The program's own commands.
    {kCaptureRegion, "捕捉选定区域", "捕捉选定区域"},
    {kCaptureWindow, "捕捉窗口及鼠标指针下的控制项目", "捕捉窗口及控制项目"},
    {kCaptureFullScreen, "捕捉整个屏幕", "捕捉整个屏幕"},
    {kCaptureRepeat, "重复上次捕捉", "重复上次捕捉"},
    {kAddAccent, "添加图案(鼠标指针、圆环...)", "在图像上添加图案"},
    {kClearAccents, "清除所有图案及说明", "清除图案及文字"},
    {kCaption, "在图像下面添加说明文字", "添加说明"},
    {kResetDefaults, "将设置还原为默认值", "重置为默认值"},
    {kCaptureMagnifier, "捕捉使用放大镜选定的区域", "捕捉使用放大镜选定的区域"},
    {kOpenImage, "打开图像", "打开"},
    {kUndoAccent, "撤消图案", "撤消图案"},
    {kCrop, "剪裁捕捉到的图像", "剪裁捕捉到的图像"},
    {kCopyText, "读出图中的文字并复制到剪贴板", "复制图中文字"},
    {kCopyRegionText, "读出拖出的矩形中的文字并复制到剪贴板", "复制区域文字"},
    {kFindAndHide, "找出图中的邮箱、地址、密钥等敏感文字并涂黑", "查找并隐藏"},
    // The framework's standard strings.
    {kFileSaveAs, "用新名称保存活动文档", "另存为"},
    {kPrint, "打印活动文档", "打印"},
    {kPrintPreview, "显示整页", "打印预览"},
    {kPrintSetup, "更改打印机及打印选项", "打印设置"},
    {kRecentFile1, "打开该文档", ""},
    {kEditCopy, "复制被选对象并将其置于剪贴板上", "复制"},
    {kEditPaste, "插入剪贴板内容", "粘贴"},
    {kEditCut, "剪切被选对象并将其置于剪贴板上", "剪切"},
    {kEditUndo, "撤消最后一步操作", "撤消"},
    {kEditRedo, "重做以前撤消的操作", "重做"},
    {kViewToolBar, "显示或隐藏工具栏", "显隐工具栏"},
    {kViewStatusBar, "显示或隐藏状态栏", "显隐状态栏"},
    {kAppAbout, "显示程序信息、版本号和版权", "关于"},
    {kNextPane, "切换到下一个窗格", "下一窗格"},
    {kPrevPane, "切换回前一个窗格", "前一窗格"},
};

}  // namespace

std::span<const MenuPopup> MainMenu() { return kMenuBar; }
std::span<const MenuItem> TrayMenu() { return kTrayItems; }
std::span<const int> ToolBarButtons() { return kToolBar; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }

// Returns a pointer into the static table, valid for the whole run and not to be freed. Commands
// such as kExit and kHotKeys have no row, so callers have to handle null.
const CommandString* FindCommandString(int id) {
  for (const CommandString& s : kStrings)
    if (s.id == id) return &s;
  return nullptr;
}

std::vector<int> AllCommandIds() {
  std::vector<int> ids;
  auto add = [&ids](int id) {
    // The linear search keeps the order of first appearance. kCaptureRegion is in the menu bar,
    // the tray menu and the toolbar but is added once, at its menu bar place; separators, id 0,
    // are dropped.
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const MenuPopup& popup : kMenuBar)
    for (const MenuItem& item : popup.items) add(item.id);
  for (const MenuItem& item : kTrayItems) add(item.id);
  for (int id : kToolBar) add(id);
  for (const Accelerator& a : kAccelerators) add(a.id);
  return ids;
}

}  // namespace quillon
