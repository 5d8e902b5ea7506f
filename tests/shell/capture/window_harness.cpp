// SPDX-License-Identifier: MIT
// The program's window as the end-to-end hot-key tests drive it. Messages go to standard output
// ("message: TEXT" with newlines as "|"), the capture menu's texts too
// ("menu POSITION TEXT"), then "ready".
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>

#include "platform/user_messages.h"
#include "shell/app/main_frame.h"
#include "shell/app/quillon_app.h"

namespace {

class PrintedMessages : public quillon::UserMessages {
 public:
  void ShowMessage(const std::string& text) override {
    std::string line = text;
    for (char& c : line)
      if (c == '\n') c = '|';
    std::printf("message: %s\n", line.c_str());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace quillon;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  PrintedMessages messages;
  CQuillonApp program(&messages);
  if (std::optional<int> status = program.InitInstance()) return *status;
  CMainFrame* frame = program.mainFrame();
  const QList<QAction*> items = frame->menuBar()->actions()[3]->menu()->actions();
  for (int i = 0; i < items.size(); ++i)
    std::printf("menu %d %s\n", i, items[i]->text().replace('\t', '|').toUtf8().constData());
  std::printf("ready\n");
  std::fflush(stdout);
  return QApplication::exec();
}
