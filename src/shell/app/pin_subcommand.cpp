// SPDX-License-Identifier: MIT
#include "shell/app/pin_subcommand.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "codecs/bmp_writer.h"
#include "exchange/picture_streams.h"
#include "platform/handed_file.h"
#include "shell/app/single_instance.h"
#include "shell/pin/pin_board.h"

namespace quillon {

namespace {

constexpr size_t kMaxHandedBytes = size_t{1} << 30;

// "quillon-pin-XXXXXX.bmp", as mkstemps makes it: an uncompressed picture,
// written and read back at the speed of a copy.
bool IsHandedPinName(const QByteArray& name) {
  static const QRegularExpression pattern(QStringLiteral("^quillon-pin-[A-Za-z0-9]{6}\\.bmp$"));
  return pattern.match(QString::fromLatin1(name)).hasMatch();
}

// Leaves the picture in the private runtime folder and hands its name to a
// running program; false (and nothing left behind) when none took it.
bool HandedToRunningProgram(const RgbBuffer& picture) {
  const QString folder = CSingleInstance::PrivateRuntimeFolder();
  if (folder.isEmpty()) return false;
  QByteArray path = QDir(folder).filePath(QStringLiteral("quillon-pin-XXXXXX.bmp")).toLocal8Bit();
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return false;
  ::close(fd);
  const std::string file = path.toStdString();
  bool taken = RgbToBmpFile(file, picture.data(), picture.width, picture.height);
  if (taken) {
    CSingleInstance channel(CSingleInstance::DefaultName(), folder);
    taken = channel.Deliver(QByteArray(kPinMessage) + ' ' + QFileInfo(path).fileName().toLatin1());
  }
  // The receiver removes the file it took; one nobody took goes here.
  if (!taken) ::unlink(file.c_str());
  return taken;
}

}  // namespace

std::optional<QImage> TakeHandedPin(const QByteArray& name) {
  const QString folder = CSingleInstance::PrivateRuntimeFolder();
  if (folder.isEmpty() || !IsHandedPinName(name)) return std::nullopt;
  HandedFile handed = TakeHandedFile(QDir(folder).filePath(QString::fromLatin1(name)).toStdString(),
                                     kMaxHandedBytes);
  if (!handed.ok() || handed.bytes.empty()) return std::nullopt;
  // Read as a picture on standard input is (the readers take files, not bytes).
  std::FILE* stream = ::fmemopen(handed.bytes.data(), handed.bytes.size(), "rb");
  if (!stream) return std::nullopt;
  ImageReadResult read = ReadImageStream(stream);
  std::fclose(stream);
  if (read.picture.empty()) return std::nullopt;
  return PictureImage(read.picture);
}

int PinPicture(const RgbBuffer& picture) {
  if (HandedToRunningProgram(picture)) {
    std::fprintf(stderr, "quillon: pin: handed to the running program\n");
    return 0;
  }
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("DISPLAY")) {
    std::fputs("quillon: pin: no display to pin the picture on\n", stderr);
    return 1;
  }
  int argc = 1;
  char name[] = "quillon";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  PinBoard board;
  QObject::connect(&board, &PinBoard::allClosed, &app, &QCoreApplication::quit);
  if (!board.Pin(PictureImage(picture))) return 1;
  return QApplication::exec();
}

}  // namespace quillon
