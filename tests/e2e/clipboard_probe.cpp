// SPDX-License-Identifier: MIT
// Puts a known picture on the X clipboard through the program's clipboard
// layer, says so on standard output and keeps it there until standard input closes.
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "codecs/dib.h"
#include "shell/qt/qt_clipboard.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const quillon::RgbBuffer picture = quillon::test::RandomPicture(13, 7, 42);
  quillon::QtClipboard clipboard;
  if (!clipboard.SetImage(quillon::RgbToBitmap(picture.data(), picture.width, picture.height)))
    return 1;
  for (size_t i = 0; i < picture.size(); ++i) std::printf("%02x", picture.data()[i]);
  std::printf("\n");
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
    char byte;
    if (read(STDIN_FILENO, &byte, 1) <= 0) QApplication::quit();
  });
  return QApplication::exec();
}
