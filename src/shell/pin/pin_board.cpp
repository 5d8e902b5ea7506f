// SPDX-License-Identifier: MIT
#include "shell/pin/pin_board.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "document/capture_settings.h"
#include "exchange/export_image.h"
#include "platform/debug_output.h"
#include "shell/exchange/file_dialogs.h"
#include "shell/pin/pin_texts.h"
#include "shell/pin/pin_window.h"
#include "shell/qt/qsettings_profile.h"
#include "shell/qt/qt_user_messages.h"

namespace quillon {

namespace {

// Turns pictures into pin windows and keeps track of those still open, and converts between packed
// RGB buffers and QImage for pinning and saving. Pin places a new window, adds a guarded pointer
// to m_pins and shows it; when the window is destroyed, a handler takes its entry out again and
// reports when none is left. The windows have no parent and delete themselves on close, so the
// board closes them but does not delete them.
bool DesktopKeepsNothingAbove() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Device pixels of the desktop as the toolkit's pixels, on the screen there.
QPoint LogicalPoint(QPoint device) {
  const QScreen* screen = QGuiApplication::screenAt(device);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // At a ratio of 1.5 the device point 300,150 becomes 200,100. Without any screen the point stays
  // as it is.
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  return QPoint(qRound(device.x() / ratio), qRound(device.y() / ratio));
}

// The picture's place moved so as much of it as fits is on the screen there.
QPoint OnScreen(QPoint topLeft, QSize size) {
  const QScreen* screen = QGuiApplication::screenAt(topLeft);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return topLeft;
  const QRect area = screen->geometry();
  // QRect::right() is the last column inside, hence the + 1. On a screen 1920 wide, a pin 400 wide
  // asked for at x 1800 goes to 1520. The outer max wins for a picture larger than the screen, so
  // its top left corner stays visible and the rest hangs over the right and bottom.
  return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())),
                std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
}

}  // namespace

// Bad input gives a null image, which Pin turns down. The result has pixels of its own, because
// the conversion changes the format, so `rgb` need not outlive the call.
QImage PictureImage(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return {};
  // The rows wrapped where they lie, then converted once, by the toolkit's vectorised
  // converter, into the window system's own layout: painting it is a plain copy.
  const QImage rows(rgb, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
  return rows.convertToFormat(QImage::Format_RGB32);
}

QImage PictureImage(const RgbBuffer& picture) {
  return PictureImage(picture.data(), picture.width, picture.height);
}

RgbBuffer ImagePicture(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  if (rgb.isNull()) return {};
  // QImage pads its scan lines to four bytes: 5 pixels use 15 bytes of a 16-byte line. Copying row
  // by row leaves that padding behind.
  RgbBuffer picture = RgbBuffer::AllocateForOverwrite(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(picture.row(y), rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3);
  return picture;
}

void SavePictureAs(const QImage& picture, QWidget* parent) {
  QSettingsProfile profile;
  const std::optional<ExportTarget> target =
      RunExportDialog(profile.GetProfileString("Export", "Path", ""), parent);
  // A dialog without a result ends here, before the picture is converted.
  if (!target) return;
  const RgbBuffer rgb = ImagePicture(picture);
  const SettingDef* jpg = FindSetting("Settings/JPG");
  QtUserMessages messages;
  messages.SetParent(parent);
  ExportPicture(target->path, target->choice, rgb.data(), rgb.width, rgb.height,
                profile.GetProfileInt(jpg->section, jpg->value, jpg->defaultInt), messages);
}

PinBoard::PinBoard() = default;

// The pins have no parent that would delete them, so they are closed with the board.
PinBoard::~PinBoard() { CloseAll(); }

int PinBoard::count() const {
  return static_cast<int>(std::count_if(m_pins.begin(), m_pins.end(),
                                        [](const QPointer<PinWindow>& p) { return !p.isNull(); }));
}

PinWindow* PinBoard::Pin(QImage picture, std::optional<QPoint> topLeft) {
  if (picture.isNull()) return nullptr;
  const bool above = !DesktopKeepsNothingAbove();
  if (!above && !m_toldNotAbove) {
    // Set on the board, so later pins come up without the message.
    m_toldNotAbove = true;
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(pin_text::kPinTitle),
                                QString::fromUtf8(pin_text::kNoStayingAbove));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the pin below appears without waiting for an answer.
    box->open();
    DebugOutput("quillon: told pins cannot stay above other windows here");
  }
  // The pointer's position is in the toolkit's pixels already; just the capture's place needs
  // converting.
  const QPoint place = topLeft ? LogicalPoint(*topLeft) : QCursor::pos();
  auto* pin = new PinWindow(std::move(picture), place, above);  // deletes itself on close
  // Moved a second time because the pin's size is known only after its constructor has set it.
  pin->move(OnScreen(place, pin->size()));
  // Queued, so CloseAll runs from the event loop and not in the middle of the pin's own signal.
  connect(pin, &PinWindow::closeAllRequested, this, &PinBoard::CloseAll, Qt::QueuedConnection);
  // With the board as context, the connection ends with the board and the handler cannot run on a
  // destroyed one.
  connect(pin, &QObject::destroyed, this, [this](QObject* gone) {
    // A widget tells it goes before its guards are cleared.
    m_pins.removeIf([gone](const QPointer<PinWindow>& p) {
      return p.isNull() || static_cast<QObject*>(p.data()) == gone;
    });
    if (count() == 0) emit allClosed();
  });
  m_pins.append(pin);
  pin->show();
  pin->raise();
  pin->activateWindow();
  DebugOutput("quillon: pinned " + std::to_string(pin->picture().width()) + "x" +
              std::to_string(pin->picture().height()) + " at " + std::to_string(pin->x()) + "," +
              std::to_string(pin->y()));
  // The pin still owns itself: a caller that keeps this pointer needs a guard such as QPointer.
  return pin;
}

void PinBoard::CloseAll() {
  // Iterates over a copy, since the destroyed handler removes entries from m_pins.
  const QList<QPointer<PinWindow>> pins = m_pins;
  for (const QPointer<PinWindow>& pin : pins)
    if (pin) pin->close();
}

}  // namespace quillon
