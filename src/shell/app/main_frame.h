// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <map>
#include <memory>
#include <vector>

#include "document/capture_doc.h"
#include "shell/qt/command_target.h"

class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;

namespace quillon {

class CQuillonCaptureView;
class CSetingsView;
class CSystemTray;

// The main window: menu, toolbar, status bar, and a static splitter with the
// settings pane left and the image view right. Closing it only hides it; the
// exit commands end the program.
class CMainFrame : public QMainWindow, public CDocumentObserver, public CCommandTarget {
  Q_OBJECT

 public:
  // app answers the application's commands (about, print setup); may be null.
  CMainFrame(CQuillonCaptureDoc* document, CCommandTarget* app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Offers a command to the views of the document that are not active, then
  // to the active view, the document's handlers, the frame and the
  // application. False when nobody handles it.
  bool OnCmdMsg(int id);
  // The same route for the state of a command's menu items and buttons.
  bool OnCmdUpdate(int id, CCmdUI& ui);
  // Refreshes the enabling and checks of every menu item and button.
  void UpdateCommandUi();

  // Commands the document handles (save as and the like), asked after the
  // active view.
  void AddDocumentCommandHandler(CCommandTarget* handler);

  CSetingsView* settingsView() const { return m_pSettingsView; }
  CQuillonCaptureView* captureView() const { return m_pCaptureView; }
  CDocumentObserver* activeView() const { return m_pActiveView; }
  void SetActiveView(CDocumentObserver* view);
  // The menu bar and toolbar action of a command (null for none).
  QAction* MenuAction(int id) const;
  QMenu* trayMenu() const { return m_pTrayMenu; }
  CSystemTray* tray() const { return m_pTray.get(); }
  QSplitter* splitter() const { return m_wndSplitter; }
  // Sets a main-menu item's text (the capture items show their hot keys).
  void SetMenuText(int id, const QString& text);

  // The frame's close processing: removes the tray icon and ends the
  // program's event loop; the document writes the settings when it goes.
  void Exit();
  // Shows the window unless hidden in the tray at start.
  void ShowAtStart(bool startInTray);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;
  void OnUpdate(CDocumentObserver* sender) override;

 signals:
  void exitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateClient();
  void CreateTray();
  QAction* MakeAction(int id, const char* text);
  // A command from a menu, a button or the tray, then the buttons' new state.
  void RunCommand(int id);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void UpdateLockIndicators();
  void SwitchPane();
  // Who is offered a command, in order (see OnCmdMsg).
  std::vector<CCommandTarget*> CommandRoute();

  CQuillonCaptureDoc* m_pDocument;
  CCommandTarget* m_pApp;
  QStatusBar* m_wndStatusBar = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  QSplitter* m_wndSplitter = nullptr;
  QIcon m_hTrayIcon;
  std::unique_ptr<CSystemTray> m_pTray;

  CSetingsView* m_pSettingsView = nullptr;
  CQuillonCaptureView* m_pCaptureView = nullptr;
  CDocumentObserver* m_pActiveView = nullptr;
  std::vector<CCommandTarget*> m_documentHandlers;
  std::map<int, QAction*> m_actions;           // menu bar, toolbar, accelerators
  std::vector<QAction*> m_trayActions;
  QMenu* m_pTrayMenu = nullptr;
  QLabel* m_pIndicators[3] = {};
  QTimer* m_pIdleUpdate = nullptr;  // keeps the toolbar's state current while shown
  bool m_bExiting = false;
};

}  // namespace quillon
