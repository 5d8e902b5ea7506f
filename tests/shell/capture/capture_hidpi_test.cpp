// SPDX-License-Identifier: MIT
// The overlay on a screen scaled twice (device pixels = 2 x logical): the
// selection, the cut-out and the marks are all in device pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "capture/overlay_marks.h"
#include "shell/capture/capture_overlay_dlg.h"
#include "support/capture_test_pictures.h"

namespace quillon {
namespace {

// Drives the capture overlay on an offscreen screen with a device pixel ratio of 2 and checks that
// mouse positions given in logical units come out doubled. The application has to be created with
// the scaled screen before the dialog exists. The test then selects a rectangle, grabs the overlay
// before the closing click, and compares the grab with marks painted directly in device pixels.
constexpr int kW = 1280;  // device pixels
constexpr int kH = 800;

void EnsureScaledApplication() {
  if (QApplication::instance()) return;
  const std::string config = testing::TempDir() + "capture_hidpi_screens.json";
  // 640 x 400 logical at ratio 2 gives the 1280 x 800 of kW and kH. The temporary stream closes at
  // the end of the statement, so the file is complete before Qt reads it.
  std::ofstream(config) << R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 640,
                               "height": 400, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";
  // The platform is chosen while QApplication is constructed, so the environment must be set
  // first. The scale variables are removed because they could alter the ratio of 2.
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  for (const char* v : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
    qunsetenv(v);
  // QApplication keeps referring to argc and argv for its whole life, hence the statics.
  static int argc = 1;
  static char name[] = "capture_hidpi_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void Send(QWidget& w, QEvent::Type type, QPointF logical, Qt::MouseButton button) {
  QMouseEvent e(type, logical, logical, button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

TEST(ScaledOverlay, SelectsAndPaintsInDevicePixels) {
  EnsureScaledApplication();
  const Bitmap frozen = test::RandomBitmap(kW, kH, 23);
  CCaptureOverlayDlg dlg(nullptr, nullptr);
  dlg.SetFrozenPicture(frozen);
  Bitmap shown;
  qreal dpr = 0;
  // Reposts itself until the dialog is visible. It refers to itself by reference, which holds
  // because DoModal returns before it goes out of scope.
  std::function<void()> drive = [&] {
    if (!dlg.isVisible()) {
      QTimer::singleShot(0, &dlg, drive);
      return;
    }
    dpr = dlg.devicePixelRatioF();
    Send(dlg, QEvent::MouseMove, {15, 20}, Qt::NoButton);
    Send(dlg, QEvent::MouseButtonPress, {15, 20}, Qt::LeftButton);
    Send(dlg, QEvent::MouseMove, {65, 45}, Qt::NoButton);
    QImage image = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.width = image.width();
    shown.height = image.height();
    shown.pixels.resize(shown.stride() * static_cast<size_t>(shown.height));
    for (int y = 0; y < shown.height; ++y)
      std::memcpy(shown.row(y), image.constScanLine(y), shown.stride());
    // Format_RGB32 fills the unused fourth byte with 255; zeroing it lets whole buffers be
    // compared.
    for (size_t i = 3; i < shown.pixels.size(); i += 4) shown.pixels[i] = 0;
    Send(dlg, QEvent::MouseButtonPress, {65, 45}, Qt::LeftButton);
  };
  QTimer::singleShot(0, &dlg, drive);
  ASSERT_EQ(dlg.DoModal(), CCaptureOverlayDlg::kIdOk);
  // At any other ratio the expected numbers would not apply. With 2, (15, 20) becomes (30, 40) and
  // (65, 45) becomes (130, 90).
  ASSERT_EQ(dpr, 2.0);
  EXPECT_EQ(dlg.m_rcResult, (Rect{30, 40, 130, 90}));
  EXPECT_EQ(dlg.m_bmpResult.pixels, CutOut(frozen, Rect{30, 40, 130, 90}).pixels);

  // Repeats the same steps on the selection itself, already in device pixels, to get the expected
  // marks without the dialog.
  CRegionSelection expected({30, 40}, kW, kH);
  expected.Confirm();
  expected.MovePointer({130, 90});
  Bitmap painted = frozen;
  OverlayCanvas canvas = OverlayCanvas::Of(painted);
  PaintRegionMarks(canvas, frozen, expected);
  ASSERT_EQ(shown.width, kW);
  EXPECT_EQ(shown.pixels, painted.pixels);
}

}  // namespace
}  // namespace quillon
