// SPDX-License-Identifier: MIT
#include "shell/resources/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QSvgRenderer>
#include <functional>

#include "shell/resources/command_ids.h"
#include "shell/resources/program_icon_svg.h"

namespace quillon {

namespace {

// Paints the toolbar icons from vector shapes and renders the program's icon from embedded SVG.
// The toolbar functions hand Paint a callback; Paint sets up a transparent pixmap and a scaled
// painter, and the callback draws in 16 x 15 units. Within one icon the pen and brush carry over,
// so a step that sets neither reuses the last ones, and later shapes cover earlier ones. A new
// command icon needs a case in both HasIcon and DrawIcon.
const QColor kRed(200, 24, 24);
const QColor kInk(32, 32, 32);
const QColor kPaper(252, 252, 252);

// Draws in the button's 16 x 15 grid, at twice the resolution for sharp scaling.
QIcon Paint(const std::function<void(QPainter&)>& draw) {
  // 32 x 30 pixels are 16 x 15 units at two pixels a unit; the size, the scale and the pixel ratio
  // have to change together.
  QPixmap pixmap(32, 30);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2.0, 2.0);
    draw(painter);
  }
  // Set only after painting: a painter opened on a pixmap with this ratio would apply it on top of
  // the scale and draw at four times the size.
  pixmap.setDevicePixelRatio(2.0);
  return QIcon(pixmap);
}

// The width is in grid units, so 1.0 comes out two pixels wide.
QPen Pen(const QColor& colour, double width = 1.0) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The tip lies at x, y and s scales the outline. At s = 1 it is 7.5 wide and 11 high, so 1.1 makes
// it 8.25 by 12.1.
void Pointer(QPainter& p, double x, double y, double s) {
  QPolygonF arrow({{x, y}, {x, y + 10 * s}, {x + 2.6 * s, y + 7.6 * s}, {x + 4.4 * s, y + 11 * s},
                   {x + 6 * s, y + 10.2 * s}, {x + 4.3 * s, y + 7 * s}, {x + 7.5 * s, y + 7 * s}});
  p.setPen(Pen(kInk, 0.8));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
}

// The pen is centred on r, so the frame reaches 0.7 beyond it on each side.
void RedFrame(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kRed, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

// Angles are in degrees, counter-clockwise from three o'clock; a negative span turns clockwise. A
// filled dot marks the end of the turn.
void TurningArrow(QPainter& p, const QRectF& r, const QColor& colour, int startDeg, int spanDeg) {
  p.setPen(Pen(colour, 1.3));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree: a span of 140 is passed as 2240.
  p.drawArc(r, startDeg * 16, spanDeg * 16);
  QPainterPath path;
  // arcMoveTo takes whole degrees and finds the point where the arc ended: 200 with a span of -240
  // gives -40, at the lower right.
  path.arcMoveTo(r, startDeg + spanDeg);
  QPointF end = path.currentPosition();
  p.setBrush(colour);
  p.drawEllipse(end, 1.3, 1.3);
}

// Bold letters of a face, centred in a box.
void Letters(QPainter& p, const char* family, int pixels, const QColor& colour, const QRectF& box,
             const char* text) {
  QFont font(QString::fromLatin1(family));
  // The size is in grid units too, so 11 becomes 22 pixels in the pixmap.
  font.setPixelSize(pixels);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, QString::fromLatin1(text));
}

// The cases must agree with HasIcon: an id listed only there gives a blank picture, one listed
// only here gives no icon.
void DrawIcon(int id, QPainter& p) {
  using namespace cmd;
  switch (id) {
    case kOpenImage:  // an opening folder
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(QColor(230, 190, 80));
      p.drawPolygon(QPolygonF({{1, 3}, {5, 3}, {6.5, 4.5}, {12, 4.5}, {12, 13}, {1, 13}}));
      p.setBrush(QColor(250, 220, 120));
      // The front is drawn last, over the back, and shares its lower edge from 1 to 12.
      p.drawPolygon(QPolygonF({{3, 7}, {15, 7}, {12, 13}, {1, 13}}));
      break;
    case kFileSaveAs:  // a diskette
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(QColor(40, 70, 150));
      p.drawRect(QRectF(1.5, 1.5, 12, 12));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4, 1.5, 7, 5));
      p.setBrush(QColor(190, 190, 190));
      p.drawRect(QRectF(4, 9, 7, 4.5));
      break;
    case kEditCopy:  // two copied pages
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 1.5, 7.5, 9));
      // Drawn second, this page hides a corner of the first.
      p.drawRect(QRectF(6.5, 4.5, 7.5, 9));
      p.setPen(Pen(QColor(60, 90, 180), 0.8));
      // Gives three lines of writing, at 7, 9 and 11.
      for (double y = 7; y < 13; y += 2) p.drawLine(QPointF(8, y), QPointF(12.5, y));
      break;
    case kPrint:  // a printer
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4, 1.5, 8, 5));
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(1.5, 6, 13, 5.5));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4, 9.5, 8, 4));
      p.setBrush(QColor(40, 170, 40));
      p.drawEllipse(QPointF(12.5, 7.6), 0.7, 0.7);
      break;
    case kAddAccent:  // an arrow pointer
      Pointer(p, 4, 1.5, 1.1);
      break;
    case kCaption:  // the letters A and a
      Letters(p, "DejaVu Serif", 11, kInk, QRectF(0, 0, 16, 15), "Aa");
      break;
    case kUndoAccent:  // an arrow pointer with a back-turning arrow
      Pointer(p, 1, 1.5, 0.95);
      // Starts at the left and turns clockwise over the top to the lower right.
      TurningArrow(p, QRectF(7.5, 5, 7, 7), QColor(30, 90, 200), 200, -240);
      break;
    case kClearAccents:  // a red cross
      p.setPen(Pen(kRed, 2.4));
      p.drawLine(QPointF(3.5, 3), QPointF(12.5, 12));
      p.drawLine(QPointF(12.5, 3), QPointF(3.5, 12));
      break;
    case kResetDefaults:  // two circling arrows
      TurningArrow(p, QRectF(2.5, 2, 11, 11), QColor(30, 140, 60), 20, 140);
      // Half a turn on from the first arc, 20 + 180 = 200; spans of 140 leave two gaps of 40
      // degrees.
      TurningArrow(p, QRectF(2.5, 2, 11, 11), QColor(30, 140, 60), 200, 140);
      break;
    case kCaptureRegion:  // a red rectangle
      RedFrame(p, QRectF(2, 3, 12, 9));
      break;
    case kCaptureMagnifier:  // a magnifying glass over a red rectangle
      RedFrame(p, QRectF(1.5, 2.5, 10, 7.5));
      p.setPen(Pen(kInk, 1.2));
      // An alpha of 180 lets the red frame show through the glass.
      p.setBrush(QColor(200, 230, 255, 180));
      p.drawEllipse(QPointF(9.5, 8), 3.3, 3.3);
      p.setPen(Pen(kInk, 2.0));
      p.drawLine(QPointF(12, 10.5), QPointF(14.5, 13.5));
      break;
    case kCaptureWindow:  // a window
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 2, 13, 11));
      p.setBrush(QColor(20, 60, 160));
      p.drawRect(QRectF(1.5, 2, 13, 3));
      break;
    case kCaptureFullScreen:  // a monitor
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(QColor(90, 90, 90));
      p.drawRect(QRectF(1.5, 1.5, 13, 9.5));
      p.setBrush(QColor(90, 160, 230));
      p.drawRect(QRectF(3, 3, 10, 6.5));
      p.setBrush(QColor(150, 150, 150));
      p.drawRect(QRectF(5, 12, 6, 1.8));
      break;
    case kCaptureRepeat:  // a red rectangle with a turning arrow
      RedFrame(p, QRectF(1.5, 2.5, 9, 7));
      // Runs clockwise from the top for three quarters of a turn and ends at the left, 90 - 270 =
      // -180.
      TurningArrow(p, QRectF(7, 6, 7.5, 7.5), QColor(30, 90, 200), 90, -270);
      break;
    case kCrop:  // a cropping tool: two interlocking right angles
      p.setPen(Pen(kInk, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({{4, 1}, {4, 11}, {15, 11}}));
      p.drawPolyline(QPolygonF({{1, 4}, {11, 4}, {11, 14}}));
      break;
    default:
      break;
  }
}

// There is no default here: a value without a case leaves the picture transparent.
void DrawDrawingIcon(DrawingIcon icon, QPainter& p) {
  const QColor blue(30, 90, 200);
  switch (icon) {
    case DrawingIcon::kSelect:
      Pointer(p, 4, 1.5, 1.1);
      break;
    case DrawingIcon::kRectangle:
      RedFrame(p, QRectF(2, 3, 12, 9));
      break;
    case DrawingIcon::kEllipse:
      p.setPen(Pen(kRed, 1.4));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(1.5, 2.5, 13, 10));
      break;
    case DrawingIcon::kLine:
      p.setPen(Pen(kRed, 1.6));
      p.drawLine(QPointF(2, 13), QPointF(14, 2));
      break;
    case DrawingIcon::kArrow:
      p.setPen(Pen(kRed, 1.6));
      // The shaft stops inside the head, so its round end does not blunt the tip at 14.5, 1.5.
      p.drawLine(QPointF(2, 13), QPointF(11.5, 4.5));
      p.setBrush(kRed);
      p.drawPolygon(QPolygonF({{14.5, 1.5}, {7.5, 4}, {12, 8.5}}));
      break;
    case DrawingIcon::kPen:
      p.setPen(Pen(kRed, 1.4));
      p.setBrush(Qt::NoBrush);
      p.drawPath([] {
        QPainterPath path(QPointF(1.5, 11));
        path.cubicTo(QPointF(4, 2), QPointF(7, 14), QPointF(9.5, 7));
        // Continues from 9.5, 7, where the first curve ended.
        path.cubicTo(QPointF(11, 3), QPointF(13, 5), QPointF(14.5, 3));
        return path;
      }());
      break;
    case DrawingIcon::kHighlighter:
      // Flat caps end the stroke at 1 and 15; round ones would add 2.25 at each end and run off
      // the 16-unit grid.
      p.setPen(QPen(QColor(250, 230, 40, 200), 4.5, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(1, 10.5), QPointF(15, 10.5));
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(QColor(250, 230, 40));
      p.drawPolygon(QPolygonF({{6, 8}, {12, 2}, {14.5, 4.5}, {8.5, 10.5}}));
      break;
    case DrawingIcon::kText:
      Letters(p, "DejaVu Serif", 13, kRed, QRectF(0, 0, 16, 15), "T");
      break;
    case DrawingIcon::kStep:
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawEllipse(QPointF(8, 7.5), 6.5, 6.5);
      Letters(p, "DejaVu Sans", 10, Qt::white, QRectF(1.5, 1, 13, 13), "1");
      break;
    case DrawingIcon::kRedact:
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 3.5, 13, 8));
      p.setBrush(kInk);
      p.drawRect(QRectF(3.5, 5.5, 9, 4));
      break;
    case DrawingIcon::kPixelate:
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          // The remainder picks one of four shades from 90 to 210, and blocks side by side or one
          // above the other always differ. For x = 1, y = 0 it is 7 % 4 = 3, so the shade is 210
          // and the blue 200 - 70 = 130.
          const int shade = 90 + ((x * 7 + y * 5) % 4) * 40;
          p.fillRect(QRectF(2 + x * 4, 2.5 + y * 3.5, 4, 3.5),
                     QColor(shade, shade, 200 - shade / 3));
        }
      break;
    case DrawingIcon::kUndo:
      TurningArrow(p, QRectF(3, 3, 10, 10), blue, 200, -240);
      break;
    case DrawingIcon::kRedo:
      // The mirror image of undo: 180 - 200 = -20, with the span's sign reversed.
      TurningArrow(p, QRectF(3, 3, 10, 10), blue, -20, 240);
      break;
    case DrawingIcon::kDelete:
      p.setPen(Pen(kRed, 2.0));
      p.drawLine(QPointF(4, 3.5), QPointF(12, 11.5));
      p.drawLine(QPointF(12, 3.5), QPointF(4, 11.5));
      break;
    case DrawingIcon::kClear:
      RedFrame(p, QRectF(1.5, 2.5, 9, 7));
      p.setPen(Pen(kRed, 2.0));
      p.drawLine(QPointF(9, 7), QPointF(14.5, 13));
      p.drawLine(QPointF(14.5, 7), QPointF(9, 13));
      break;
  }
}

// Asked before painting, so that a command without a picture gets a null icon and not a
// transparent one.
bool HasIcon(int id) {
  using namespace cmd;
  switch (id) {
    case kOpenImage: case kFileSaveAs: case kEditCopy: case kPrint: case kAddAccent:
    case kCaption: case kUndoAccent: case kClearAccents: case kResetDefaults:
    case kCaptureRegion: case kCaptureMagnifier: case kCaptureWindow: case kCaptureFullScreen:
    case kCaptureRepeat: case kCrop:
      return true;
    default:
      return false;
  }
}

}  // namespace

QIcon ToolBarIcon(int commandId) {
  if (!HasIcon(commandId)) return {};
  return Paint([commandId](QPainter& p) { DrawIcon(commandId, p); });
}

QIcon DrawingToolBarIcon(DrawingIcon icon) {
  return Paint([icon](QPainter& p) { DrawDrawingIcon(icon, p); });
}

QIcon ColourSwatchIcon(const QColor& colour) {
  return Paint([colour](QPainter& p) {
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(colour);
    p.drawRect(QRectF(2, 2, 12, 11));
  });
}

QIcon ProgramIcon() {
  // fromRawData copies nothing, so the array has to last as long as the renderer uses it. The - 1
  // leaves out the array's last byte.
  QSvgRenderer renderer(QByteArray::fromRawData(kProgramIconSvg, sizeof kProgramIconSvg - 1));
  QIcon icon;
  // Each size is rendered from the vectors on its own, so a request for one of them needs no
  // scaled bitmap.
  for (int size : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Finishes the painting before the pixmap is copied into the icon; the painter object itself
    // lives until the end of the pass.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace quillon
