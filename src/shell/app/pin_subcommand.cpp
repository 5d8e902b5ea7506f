// SPDX-License-Identifier: MIT
#include "shell/app/pin_subcommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "codecs/bmp_writer.h"
#include "exchange/image_reader.h"
#include "platform/handed_file.h"
#include "platform/scratch_file.h"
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
  const HandedFile handed = TakeHandedFile(
      QDir(folder).filePath(QString::fromLatin1(name)).toStdString(), kMaxHandedBytes);
  if (!handed.ok()) return std::nullopt;
  // The reader takes a file name: the bytes go to a file of this process alone.
  ScratchFile scratch;
  if (scratch.path().empty()) return std::nullopt;
  {
    const int fd = ::open(scratch.path().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    size_t done = 0;
    while (done < handed.bytes.size()) {
      const ssize_t n = ::write(fd, handed.bytes.data() + done, handed.bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != handed.bytes.size()) return std::nullopt;
  }
  ImageReadResult read = ReadImageFileAs(scratch.path(), ".bmp");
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
