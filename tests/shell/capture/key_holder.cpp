// SPDX-License-Identifier: MIT
// Another program that holds a hot key: grabs Ctrl+Alt+KEY on the root
// window, prints "held" and keeps it until it is ended.
#include <QCoreApplication>
#include <cstdio>

#include "platform/global_hot_keys.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_global_hot_keys.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int key = argc > 1 ? argv[1][0] : 'R';
  quillon::X11Connection connection;
  quillon::X11GlobalHotKeys keys(connection, {});
  if (!keys.RegisterHotKey(1, quillon::kModControl | quillon::kModAlt, key)) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}
