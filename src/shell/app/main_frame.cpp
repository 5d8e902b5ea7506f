// SPDX-License-Identifier: MIT
#include "shell/app/main_frame.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "shell/app/command_table.h"
#include "shell/app/system_tray.h"
#include "shell/resources/command_ids.h"
#include "shell/resources/control_ids.h"
#include "shell/resources/toolbar_icons.h"
#include "shell/settings/dialog_builder.h"
#include "shell/settings/settings_pane.h"
#include "shell/view/capture_view.h"
#include "shell/view/drawing_tools.h"

namespace quillon {

namespace {

// The width of the settings column: the form's width, within sane limits.
int SettingsColumnWidth(int formWidth) {
  // A form that reports no width gets 120 and an implausible one 200: 0 gives 120, 5 and 20000
  // give 200, 340 stays 340.
  if (formWidth <= 0) return 120;
  if (formWidth < 10 || formWidth > 10000) return 200;
  return formWidth;
}

// The buttons follow state changes the frame is not told of (as on idle).
constexpr int kIdleUpdateMs = 300;

// Caps, Num and Scroll Lock as the X server's keyboard LEDs 1, 2 and 3.
unsigned LockLeds() {
  // Zero means that no lock is lit, and it is also the answer whenever the state cannot be read,
  // so the indicators then show as off.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return 0;
  xcb_get_keyboard_control_reply_t* reply =
      xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
  if (!reply) return 0;
  // xcb leaves the malloc'ed reply to the caller, so the mask is copied out before free.
  const unsigned mask = reply->led_mask;
  free(reply);
  return mask;
}

}  // namespace

// The order of the steps matters. CreateMenus and CreateToolBar look up the actions of
// CreateActions, CreateClient measures the menu bar, toolbar and status bar, and CreateTray needs
// the tray menu. Document and focus changes are followed only once both views exist, because
// either can lead to UpdateCommandUi, which asks the views. The timer is only set up here;
// showEvent starts it. The document is not owned and has to outlive the frame.
CMainFrame::CMainFrame(CQuillonCaptureDoc* document, CCommandTarget* app, QWidget* parent)
    : QMainWindow(parent), m_pDocument(document), m_pApp(app) {
  setWindowTitle(QString::fromUtf8(kProductName));
  m_hTrayIcon = ProgramIcon();
  setWindowIcon(m_hTrayIcon);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateClient();
  CreateTray();
  m_pDocument->AddObserver(this);
  connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
  qApp->installEventFilter(this);
  m_pIdleUpdate = new QTimer(this);
  m_pIdleUpdate->setInterval(kIdleUpdateMs);
  connect(m_pIdleUpdate, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
  UpdateCommandUi();
}

// The tray icon goes before the base class deletes its menu, a child of this window, and the
// document must not keep a pointer to a dead observer.
CMainFrame::~CMainFrame() {
  qApp->removeEventFilter(this);
  m_pTray.reset();
  m_pDocument->RemoveObserver(this);
}

QAction* CMainFrame::MakeAction(int id, const char* text) {
  auto* action = new QAction(QString::fromUtf8(text ? text : ""), this);
  action->setData(id);
  if (const CommandString* s = FindCommandString(id)) {
    action->setStatusTip(QString::fromUtf8(s->prompt));
    if (*s->tooltip) action->setToolTip(QString::fromUtf8(s->tooltip));
  }
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  return action;
}

void CMainFrame::CreateActions() {
  for (const MenuPopup& popup : MainMenu())
    for (const MenuItem& item : popup.items)
      if (item.id) m_actions.emplace(item.id, MakeAction(item.id, item.text));
  // The second pass covers ids outside the menu bar, such as kNextPane, with actions that have no
  // text. After it m_actions has an entry for each id in the tables, which the at() calls in
  // CreateMenus and CreateToolBar rely on.
  for (int id : AllCommandIds())
    if (!m_actions.count(id)) m_actions.emplace(id, MakeAction(id, nullptr));
  m_actions[cmd::kViewToolBar]->setCheckable(true);
  m_actions[cmd::kViewStatusBar]->setCheckable(true);
  for (auto& [id, action] : m_actions) {
    // setShortcuts replaces the whole list, so the keys are collected first: kEditCopy gets Ctrl+C
    // and Ctrl+Ins in one call.
    QList<QKeySequence> keys;
    for (const Accelerator& a : Accelerators())
      if (a.id == id) keys.push_back(QKeySequence(QString::fromLatin1(a.key)));
    if (keys.isEmpty()) continue;
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);  // accelerators work without a menu open
  }
}

void CMainFrame::CreateMenus() {
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
    for (const MenuItem& item : popup.items) {
      if (item.id == 0)
        menu->addSeparator();
      else
        menu->addAction(m_actions.at(item.id));
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
  }
  m_pTrayMenu = new QMenu(this);
  for (const MenuItem& item : TrayMenu()) {
    if (item.id == 0) {
      m_pTrayMenu->addSeparator();
      continue;
    }
    // The tray gets actions of its own because its texts differ for the same ids. They are not in
    // m_actions, so m_trayActions lists them for UpdateCommandUi, and SetMenuText does not change
    // them.
    QAction* action = MakeAction(item.id, item.text);
    m_pTrayMenu->addAction(action);
    m_trayActions.push_back(action);
  }
  connect(m_pTrayMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
}

void CMainFrame::CreateToolBar() {
  m_wndToolBar = addToolBar(QStringLiteral("工具栏"));
  m_wndToolBar->setObjectName(QStringLiteral("59392"));
  m_wndToolBar->setIconSize(QSize(16, 15));
  m_wndToolBar->setMovable(true);
  m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : ToolBarButtons()) {
    if (id == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    // The menu uses this same action, so one state update serves both, and the icon set here
    // belongs to the menu item too.
    QAction* action = m_actions.at(id);
    action->setIcon(ToolBarIcon(id));
    m_wndToolBar->addAction(action);
  }
}

void CMainFrame::CreateStatusBar() {
  m_wndStatusBar = statusBar();
  m_wndStatusBar->setObjectName(QStringLiteral("59393"));
  // Status tips cover this label while they show, because it is an ordinary widget; the indicators
  // are permanent ones and stay visible.
  m_wndStatusBar->addWidget(new QLabel(QString::fromUtf8(kIdleStatusText)), 1);
  const char* names[3] = {"CAP", "NUM", "SCRL"};
  for (int i = 0; i < 3; ++i) {
    m_pIndicators[i] = new QLabel(QString::fromLatin1(names[i]));
    m_pIndicators[i]->setFrameShape(QFrame::Panel);
    m_pIndicators[i]->setFrameShadow(QFrame::Sunken);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      m_pIndicators[i]->setToolTip(QString::fromUtf8(kNoLockStateText));
    m_wndStatusBar->addPermanentWidget(m_pIndicators[i]);
  }
  UpdateLockIndicators();
}

void CMainFrame::CreateClient() {
  m_wndSplitter = new QSplitter(Qt::Horizontal, this);
  m_wndSplitter->setObjectName(QStringLiteral("59648"));
  m_wndSplitter->setChildrenCollapsible(false);
  m_pSettingsView = new CSetingsView(m_pDocument, m_wndSplitter);
  // The image pane: the drawing toolbar above the image view.
  auto* imagePane = new QWidget(m_wndSplitter);
  auto* imageLayout = new QVBoxLayout(imagePane);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->setSpacing(0);
  m_pCaptureView = new CQuillonCaptureView(m_pDocument, imagePane);
  imageLayout->addWidget(m_pCaptureView->drawingTools()->CreateToolBar(imagePane));
  imageLayout->addWidget(m_pCaptureView, 1);
  m_wndSplitter->addWidget(m_pSettingsView);
  m_wndSplitter->addWidget(imagePane);
  // Extra width goes to pane 1, the image, when the window grows.
  m_wndSplitter->setStretchFactor(0, 0);
  m_wndSplitter->setStretchFactor(1, 1);
  setCentralWidget(m_wndSplitter);
  m_pActiveView = m_pSettingsView;

  const int column = SettingsColumnWidth(m_pSettingsView->FormWidth());
  m_pSettingsView->setMinimumWidth(10);
  m_wndSplitter->setSizes({column, 500});
  const int height = m_pSettingsView->FormHeight() + menuBar()->sizeHint().height() +
                     m_wndToolBar->sizeHint().height() + m_wndStatusBar->sizeHint().height() + 8;
  // A column of 340 gives a window 900 wide. With a form height of 200 and 80 for the bars and
  // margin the sum is 280, so the minimum of 360 applies.
  resize(column + 560, std::max(height, 360));

  m_pSettingsView->OnInitialUpdate();
  m_pCaptureView->OnInitialUpdate();
  // As a form does when it becomes active: the focus on its first control.
  if (auto* first = DialogItem<QWidget>(m_pSettingsView->form(), ctl::pane::kRestore))
    first->setFocus();
}

void CMainFrame::CreateTray() {
  m_pTray = std::make_unique<CSystemTray>();
  m_pTray->Create(QString::fromUtf8(kProductName), m_hTrayIcon, cmd::kTrayMenu, m_pTrayMenu,
                  [this](int id) { RunCommand(id); });
}

// The active view is left out of the loop and added after it, so it is asked once and last of the
// views. With the settings pane active the route is image view, settings pane, document handlers
// in order of registration, frame, application.
std::vector<CCommandTarget*> CMainFrame::CommandRoute() {
  CCommandTarget* active = dynamic_cast<CCommandTarget*>(m_pActiveView);
  std::vector<CCommandTarget*> route;
  for (CCommandTarget* view : {static_cast<CCommandTarget*>(m_pSettingsView),
                               static_cast<CCommandTarget*>(m_pCaptureView)})
    if (view != active) route.push_back(view);
  if (active) route.push_back(active);
  route.insert(route.end(), m_documentHandlers.begin(), m_documentHandlers.end());
  route.push_back(this);
  if (m_pApp) route.push_back(m_pApp);
  return route;
}

void CMainFrame::SetActiveView(CDocumentObserver* view) {
  if (view == m_pSettingsView || view == m_pCaptureView) m_pActiveView = view;
}

void CMainFrame::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
  // The focus may be on a control deep inside a pane, so its parents are searched. When it goes to
  // no widget, or to one outside both panes, the last active view stays.
  for (QWidget* w = now; w; w = w->parentWidget()) {
    if (w == m_pSettingsView || w == m_pCaptureView) {
      SetActiveView(dynamic_cast<CDocumentObserver*>(w));
      UpdateCommandUi();
      return;
    }
  }
}

bool CMainFrame::OnCmdMsg(int id) {
  for (CCommandTarget* target : CommandRoute())
    if (target->OnCommand(id)) return true;
  return false;
}

void CMainFrame::RunCommand(int id) {
  OnCmdMsg(id);
  // This also corrects the check mark, which Qt has already flipped by itself on a checkable item.
  UpdateCommandUi();
}

bool CMainFrame::OnCmdUpdate(int id, CCmdUI& ui) {
  for (CCommandTarget* target : CommandRoute())
    if (target->OnUpdateCommand(id, ui)) return true;
  return false;
}

void CMainFrame::UpdateCommandUi() {
  auto update = [this](QAction* action) {
    CCmdUI ui;
    ui.m_nID = action->data().toInt();
    const bool handled = OnCmdUpdate(ui.m_nID, ui);
    // A command nobody answers for is greyed, whatever ui holds.
    action->setEnabled(handled && ui.m_bEnabled);
    if (action->isCheckable()) action->setChecked(ui.m_bChecked);
  };
  for (auto& [id, action] : m_actions) update(action);
  for (QAction* action : m_trayActions) update(action);
}

void CMainFrame::AddDocumentCommandHandler(CCommandTarget* handler) {
  // The handler is neither owned nor removed later, so it has to live as long as the frame routes
  // commands.
  m_documentHandlers.push_back(handler);
}

QAction* CMainFrame::MenuAction(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::SetMenuText(int id, const QString& text) {
  if (QAction* action = MenuAction(id)) action->setText(text);
}

// OnUpdateCommand answers with this list, so it has to match the cases of OnCommand: an id missing
// here would be greyed although OnCommand runs it.
bool CMainFrame::HandlesCommand(int id) const {
  switch (id) {
    case cmd::kExit:
    case cmd::kTrayExit:
    case cmd::kRestore:
    case cmd::kViewToolBar:
    case cmd::kViewStatusBar:
    case cmd::kNextPane:
    case cmd::kPrevPane:
      return true;
    default:
      return false;
  }
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case cmd::kExit:
    case cmd::kTrayExit:
      Exit();
      return true;
    case cmd::kRestore:
      showNormal();
      show();
      raise();
      activateWindow();
      return true;
    case cmd::kViewToolBar:
      m_wndToolBar->setVisible(!m_wndToolBar->isVisible());
      return true;
    case cmd::kViewStatusBar:
      m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible());
      return true;
    case cmd::kNextPane:
    case cmd::kPrevPane:
      SwitchPane();
      return true;
    default:
      return false;
  }
}

bool CMainFrame::OnUpdateCommand(int id, CCmdUI& ui) {
  // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
  // whole window is hidden, and the check would be lost.
  if (id == cmd::kViewToolBar) ui.SetCheck(!m_wndToolBar->isHidden());
  if (id == cmd::kViewStatusBar) ui.SetCheck(!m_wndStatusBar->isHidden());
  return HandlesCommand(id);
}

void CMainFrame::SwitchPane() {
  // Two panes: next and previous are the same step.
  QWidget* next = m_pActiveView == m_pSettingsView ? static_cast<QWidget*>(m_pCaptureView)
                                                   : static_cast<QWidget*>(m_pSettingsView);
  next->setFocus(Qt::OtherFocusReason);
  // In an inactive window setFocus may bring no focus change yet, so the active view is set here
  // as well.
  SetActiveView(dynamic_cast<CDocumentObserver*>(next));
}

void CMainFrame::OnUpdate(CDocumentObserver* /*sender*/) { UpdateCommandUi(); }

void CMainFrame::Exit() {
  // The flag lets the signal go out only once and makes closeEvent accept a later close.
  if (m_bExiting) return;
  m_bExiting = true;
  m_pTray.reset();  // the icon goes at once
  emit exitRequested();
}

void CMainFrame::ShowAtStart(bool startInTray) {
  // Without a notification area there would be no way back to a hidden window.
  if (startInTray && QSystemTrayIcon::isSystemTrayAvailable()) return;
  show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_bExiting) {
    event->accept();
    return;
  }
  event->ignore();
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    hide();
    return;
  }
  // Without a notification area a hidden or minimised window may have no way
  // back (GNOME shows no minimised windows, sway has no minimising at all):
  // closing the window ends the program, as a program without a tray does.
  Exit();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // As a filter on qApp this sees the events of other objects too and only looks at them. A key
  // release may have switched a lock, and activation catches changes made while another program
  // had the keyboard.
  if (event->type() == QEvent::KeyRelease || event->type() == QEvent::WindowActivate)
    UpdateLockIndicators();
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The timer stands still while the window is hidden, so the states are refreshed now and not 300
  // ms later.
  UpdateCommandUi();
  m_pIdleUpdate->start();
}

void CMainFrame::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  m_pIdleUpdate->stop();
}

void CMainFrame::UpdateLockIndicators() {
  const unsigned leds = LockLeds();
  // Bit i belongs to indicator i: a mask of 3 enables CAP and NUM and greys SCRL.
  for (int i = 0; i < 3; ++i)
    if (m_pIndicators[i]) m_pIndicators[i]->setEnabled(leds & (1u << i));
}

}  // namespace quillon
