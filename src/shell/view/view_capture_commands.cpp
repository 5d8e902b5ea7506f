// SPDX-License-Identifier: MIT
#include "shell/view/view_capture_commands.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "shell/view/capture_view.h"

namespace quillon {

CViewCaptureCommands::CViewCaptureCommands(CQuillonCaptureView& view, CQuillonCaptureDoc& doc,
                                           Profile& profile, UserMessages& messages,
                                           QMenuBar* menuBar)
    : m_host(view),
      m_menu(menuBar),
      m_controller(doc, m_host, profile, messages, &m_menu, view.window()) {}

QWidget* CViewCaptureHost::MainWindow() const { return m_view.window(); }

bool CViewCaptureHost::HasMainWindow() const {
  QWidget* w = MainWindow();
  return w && w != &m_view;
}

bool CViewCaptureHost::IsMainWindowVisible() const { return MainWindow()->isVisible(); }

void CViewCaptureHost::MinimizeMainWindow() {
  QWidget* w = MainWindow();
  // A Wayland compositor may ignore a request to minimise (sway does), and
  // the window would be in the picture: there it is hidden until restored.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    w->hide();
    return;
  }
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->showMinimized();
  w->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void CViewCaptureHost::ShowMainWindow() {
  QWidget* w = MainWindow();
  w->showNormal();
  w->raise();
  w->activateWindow();
}

void CViewCaptureHost::SetScrollSizes(int width, int height) {
  m_view.SetScrollSizes(width, height);
}

CDocumentObserver* CViewCaptureHost::ClipboardOwner() { return &m_view; }

void CMenuBarCaptureTexts::SetCaptureItemText(int position, int command, const std::string& text) {
  if (!m_menuBar) return;
  const QList<QAction*> menus = m_menuBar->actions();
  if (menus.size() < 4 || !menus[3]->menu()) return;
  const QList<QAction*> items = menus[3]->menu()->actions();
  if (position < 0 || position >= items.size()) return;
  QAction* item = items[position];
  // Only the text changes (the accelerator after the tab); a menu laid out
  // differently is left alone rather than relabelled wrongly.
  if (item->data().isValid() && item->data().toInt() != command) return;
  item->setText(QString::fromStdString(text));
}

}  // namespace quillon
