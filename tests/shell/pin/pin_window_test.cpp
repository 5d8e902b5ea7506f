// SPDX-License-Identifier: MIT
// Pinned pictures on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "shell/pin/pin_board.h"
#include "shell/pin/pin_window.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Checks pinned pictures from the arithmetic up to the live windows. Zoom and opacity steps are
// tested as plain values first, then the conversion between RGB buffers and Qt images, and last a
// board with two windows that are painted, zoomed by wheel events and closed together. The window
// test relies on the conversion being exact, as it compares painted pixels with the source
// picture.
TEST(PinZoomTest, StepsAreWholeMultiplesOrWholeFractions) {
  const struct {
    int step;
    int pixels;
    int shown;
  } cases[] = {
      {0, 101, 101}, {1, 101, 202}, {7, 10, 80}, {-1, 101, 50}, {-3, 101, 25}, {-3, 3, 1},
  };
  // A step n from 0 up multiplies by n + 1, so 7 turns 10 into 80. A negative step divides by 1 -
  // n and rounds down, so -3 turns 101 into 25; 3 / 4 would be 0 and is raised to 1.
  for (const auto& c : cases) EXPECT_EQ(PinZoom{c.step}.Scaled(c.pixels), c.shown) << c.step;
  EXPECT_EQ(PinZoom{6}.Stepped(5).step, PinZoom::kMost);
  EXPECT_EQ(PinZoom{-2}.Stepped(-5).step, PinZoom::kLeast);
  EXPECT_EQ(PinZoom{0}.Stepped(-1).step, -1);
  // Opacity is in tenths and stays between 2 and 10: 3 - 4 ends at 2.
  EXPECT_EQ(SteppedOpacity(10, 1), 10);
  EXPECT_EQ(SteppedOpacity(3, -4), 2);
  EXPECT_EQ(SteppedOpacity(5, -1), 4);
}

TEST(PinBoardTest, PicturesKeepEveryPixelOnTheWayInAndOut) {
  // Odd widths leave rows of the RGB picture unaligned; 1283 x 1031 is past the
  // size where the toolkit shares a conversion among threads.
  for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {33, 17}, {640, 3}, {1283, 1031}}) {
    const RgbBuffer picture = RandomPicture(w, h, static_cast<uint32_t>(w * h));
    const QImage image = PictureImage(picture);
    ASSERT_EQ(image.size(), QSize(w, h));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // The plain loop: one opaque 0xffRRGGBB word per pixel.
    QImage reference(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = picture.row(y);
      auto* out = reinterpret_cast<QRgb*>(reference.scanLine(y));
      // qRgb sets the alpha byte to 0xff, which the whole-image comparison depends on.
      for (int x = 0; x < w; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
    }
    EXPECT_TRUE(image == reference) << w << "x" << h;
    EXPECT_EQ(PixelsOf(ImagePicture(image)), PixelsOf(picture)) << w << "x" << h;
  }
}

TEST(PinBoardTest, ShowsPicturesAtFullSizeZoomsByWheelAndClosesThemAll) {
  PinBoard board;
  int closed = 0;
  QObject::connect(&board, &PinBoard::allClosed, [&closed] { ++closed; });
  const RgbBuffer picture = RandomPicture(37, 23, 5);
  PinWindow* first = board.Pin(PictureImage(picture), QPoint(10, 20));
  PinWindow* second = board.Pin(PictureImage(RandomPicture(5, 5, 6)));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(board.count(), 2);
  EXPECT_EQ(first->size(), QSize(37, 23));
  EXPECT_EQ(first->pos(), QPoint(10, 20));
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
  // What it paints is the picture, pixel for pixel.
  EXPECT_EQ(PixelsOf(ImagePicture(first->grab().toImage())), PixelsOf(picture));
  // A part painted alone (only it exposed) is that part of the picture.
  const QRect part(3, 4, 11, 9);
  EXPECT_TRUE(first->grab(part).toImage().convertToFormat(QImage::Format_RGB32) ==
              PictureImage(picture).copy(part));

  // Qt counts a wheel turn in eighths of a degree, and a usual notch is 120.
  auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(0, 0), QPointF(first->mapToGlobal(QPoint(0, 0))), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(first, &event);
  };
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(first->size(), QSize(74, 46));
  const QImage doubled = first->grab().toImage();
  EXPECT_EQ(doubled.pixelColor(1, 1), PictureImage(picture).pixelColor(0, 0));  // nearest neighbour
  // Two notches down lead from step 1 to step -1, half size: 37 / 2 = 18 and 23 / 2 = 11.
  wheel(-240, Qt::NoModifier);
  EXPECT_EQ(first->size(), QSize(18, 11));
  // With Ctrl the wheel changes the opacity and must leave the size alone.
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(first->opacityTenths(), 9);
  EXPECT_EQ(first->size(), QSize(18, 11));

  board.CloseAll();
  // No event loop runs here, so deletions put off by deleteLater have to be delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(board.count(), 0);
  // Two windows closed, yet the signal comes once, for the last of them.
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace quillon::test
