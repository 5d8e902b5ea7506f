// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace quillon::test {

// One widget application on Qt's offscreen platform for the whole test
// program, without the scaling variables that would change pixels.
inline void EnsureOffscreenApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* v : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
    qunsetenv(v);
  static int argc = 1;
  static char name[] = "capture_widget_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace quillon::test
