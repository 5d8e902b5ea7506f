// SPDX-License-Identifier: MIT
#include "shell/pin/pin_window.h"

#include <QBackingStore>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "codecs/parallel_bands.h"

#include "platform/debug_output.h"
#include "shell/pin/pin_board.h"
#include "shell/pin/pin_texts.h"

namespace quillon {

// Shows one picture in a frameless window and handles its zoom, opacity, dragging, copying and
// saving. Input events change m_zoom, m_opacity or the position; Resize then derives the window's
// size from the picture, the zoom and the screen's scale, and paintEvent draws from the same
// values. At 100 % on an unscaled screen, painting first tries a direct row copy and falls back to
// the painter. The picture itself stays unchanged throughout, so copying and saving give it at its
// full size.
int PinZoom::Scaled(int pixels) const {
  // Step 2 shows 100 pixels as 300; step -2 shows them as 100 / 3 = 33, rounded down.
  const int scaled = step >= 0 ? pixels * (step + 1) : pixels / (1 - step);
  // 3 pixels at step -3 would give 0. The minimum of 1 also keeps wheelEvent from dividing by
  // zero.
  return std::max(1, scaled);
}

// From step 6, three notches give 7. At a limit the same step comes back, which wheelEvent takes
// as nothing to do.
PinZoom PinZoom::Stepped(int notches) const {
  return PinZoom{std::clamp(step + notches, kLeast, kMost)};
}

int SteppedOpacity(int tenths, int notches) { return std::clamp(tenths + notches, 2, 10); }

PinWindow::PinWindow(QImage picture, QPoint topLeft, bool stayAbove)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint |
                           (stayAbove ? Qt::WindowStaysOnTopHint : Qt::WindowFlags{})),
      m_picture(std::move(picture)) {
  m_sinceMade.start();
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt does not clear the background first, so paintEvent has to cover the whole exposed area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QString::fromUtf8(pin_text::kPinTitle));
  setObjectName(QStringLiteral("pin"));
  setFocusPolicy(Qt::StrongFocus);
  Resize();
  move(topLeft);
}

void PinWindow::Resize() {
  // 100 % is one picture pixel for one device pixel, whatever the screen's scale.
  const qreal ratio = devicePixelRatioF();
  // A picture 300 pixels wide on a screen scaled by 1.5 gets a width of 200. The size is fixed, so
  // it changes through the zoom and not by dragging an edge.
  setFixedSize(std::max(1, qRound(m_zoom.Scaled(m_picture.width()) / ratio)),
               std::max(1, qRound(m_zoom.Scaled(m_picture.height()) / ratio)));
}

bool PinWindow::CopyIntoBackingStore(QPainter& painter, const QRect& exposed) {
  // Only where this paint goes to the window's own backing store (not a grab
  // into a picture) and that holds pixels laid out as the picture.
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || !painter.paintEngine() || painter.paintEngine()->paintDevice() != device ||
      device->devType() != QInternal::Image)
    return false;
  // The cast holds only because the device type was checked just above.
  auto* target = static_cast<QImage*>(device);
  // An opaque 0xffRRGGBB word is the same pixel premultiplied.
  const bool sameWords = m_picture.format() == QImage::Format_RGB32 &&
                         (target->format() == QImage::Format_RGB32 ||
                          target->format() == QImage::Format_ARGB32_Premultiplied);
  // The rows are written without clipping, so the exposed part has to lie inside the target, at
  // one device pixel per unit.
  if (!sameWords || target->devicePixelRatio() != 1.0 || !target->rect().contains(exposed))
    return false;
  // bits() may detach the image, so it is called once, before the bands share the pointer.
  uchar* bits = target->bits();
  const qsizetype stride = target->bytesPerLine();
  const size_t rowBytes = static_cast<size_t>(exposed.width()) * 4;
  // Bands count from 0 within the exposed part: with its top at 100, a band from 0 to 25 copies
  // rows 100 to 124. Picture and target use the same offsets, since at 100 % both start at the
  // window's corner.
  ForEachRowBand(exposed.height(), rowBytes, [&](int first, int end) {
    for (int y = exposed.top() + first; y < exposed.top() + end; ++y)
      std::memcpy(bits + y * stride + exposed.left() * 4,
                  m_picture.constScanLine(y) + exposed.left() * 4, rowBytes);
  });
  return true;
}

void PinWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Nearest neighbour, so enlarged pixels stay sharp blocks.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const qreal ratio = devicePixelRatioF();
  if (m_zoom.step == 0 && ratio == 1.0) {
    // At 100 % only the part uncovered is copied.
    const QRect exposed = event->rect() & rect();
    if (!CopyIntoBackingStore(painter, exposed))
      painter.drawImage(exposed.topLeft(), m_picture, exposed);
  } else {
    // In device-independent pixels: 300 picture pixels at step 1 and a scale of 1.5 give 600 / 1.5
    // = 400.
    const QRectF target(0, 0, m_zoom.Scaled(m_picture.width()) / ratio,
                        m_zoom.Scaled(m_picture.height()) / ratio);
    painter.drawImage(target, m_picture);
  }
  if (!m_painted)
    DebugOutput("quillon: pin painted " + std::to_string(m_sinceMade.elapsed()) +
                " ms after it was made");
  m_painted = true;
}

void PinWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A Wayland desktop moves windows itself and tells nobody where they are.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()) {
    // m_dragging stays false on this path, so mouseMoveEvent leaves the window alone.
    windowHandle()->startSystemMove();
    return;
  }
  m_dragging = true;
  // The grip inside the window: pointer at 500,400 and frame at 450,380 give 50,20. Moving the
  // pointer to 510,400 then puts the window at 460,380.
  m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PinWindow::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) move(event->globalPosition().toPoint() - m_dragOffset);
}

void PinWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragging = false;
}

void PinWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) close();
}

void PinWindow::wheelEvent(QWheelEvent* event) {
  // 120 units are one notch; touch pads send them in smaller pieces.
  m_wheelRemainder += event->angleDelta().y();
  // Pieces of 50, 50 and 50 give no notch twice, then one with 30 left over. Division and
  // remainder both round toward zero, so -150 gives -1 and leaves -30.
  const int notches = m_wheelRemainder / 120;
  m_wheelRemainder %= 120;
  if (notches == 0) return;
  if (event->modifiers() & Qt::ControlModifier) {
    m_opacity = SteppedOpacity(m_opacity, notches);
    setWindowOpacity(m_opacity / 10.0);
    return;
  }
  const PinZoom zoom = m_zoom.Stepped(notches);
  if (zoom.step == m_zoom.step) return;
  // The picture point under the pointer stays under it.
  const QPoint pointer = event->position().toPoint();
  // Has to be worked out before m_zoom takes the new step.
  const double ratio =
      static_cast<double>(zoom.Scaled(m_picture.width())) / m_zoom.Scaled(m_picture.width());
  m_zoom = zoom;
  // From 100 % to 200 % the ratio is 2: the point at 30,20 would land at 60,40, so the window
  // moves back by 30,20.
  const QPoint shift(qRound(pointer.x() * (ratio - 1)), qRound(pointer.y() * (ratio - 1)));
  Resize();
  move(pos() - shift);
  update();
}

void PinWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
  } else if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else {
    // Other keys go on to Qt's default handling.
    QWidget::keyPressEvent(event);
  }
}

void PinWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QString::fromUtf8(pin_text::kCopy), this, &PinWindow::Copy);
  menu.addAction(QString::fromUtf8(pin_text::kSave), this, &PinWindow::Save);
  menu.addSeparator();
  menu.addAction(QString::fromUtf8(pin_text::kClose), this, &QWidget::close);
  menu.addAction(QString::fromUtf8(pin_text::kCloseAll), this, &PinWindow::closeAllRequested);
  menu.exec(event->globalPos());
}

void PinWindow::Copy() { QGuiApplication::clipboard()->setImage(m_picture); }

void PinWindow::Save() { SavePictureAs(m_picture, this); }

}  // namespace quillon
