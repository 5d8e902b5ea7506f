// SPDX-License-Identifier: MIT
#include "shell/desktop/kwin/kwin_screenshot.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QImage>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace quillon {

namespace {

constexpr const char* kService = "org.kde.KWin";
constexpr const char* kObject = "/org/kde/KWin/ScreenShot2";
constexpr const char* kInterface = "org.kde.KWin.ScreenShot2";
constexpr const char* kNotAuthorized = "org.kde.KWin.ScreenShot2.Error.NoAuthorized";

// Far more than the raw pixels of the largest desktop take.
constexpr size_t kMaxBytes = size_t{1} << 31;
// A pipe this large takes a desktop in a few hundred writes, not thousands
// (the system may allow less; the default then stays).
constexpr int kPipeBytes = 1 << 20;

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  void Reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

// Reads a pipe in a thread of its own, so the writer never waits on a full
// pipe while this thread waits for the answer. Stops once it has the bytes
// asked for (the pending call keeps a copy of the write end, so the pipe's
// end may come late), at the pipe's end, at the byte limit, on an error, or
// when its patience runs out.
class PipeReader {
 public:
  explicit PipeReader(int fd)
      : m_wake(::eventfd(0, EFD_CLOEXEC)), m_thread([this, fd] { Run(fd); }) {}
  ~PipeReader() { Finish(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Waits for `wanted` bytes (or for `patience`), then the bytes read.
  std::vector<uint8_t>& Finish(size_t wanted = 0,
                               std::chrono::milliseconds patience = std::chrono::milliseconds(0)) {
    if (m_thread.joinable()) {
      m_wanted.store(wanted);
      m_deadline.store(std::chrono::steady_clock::now() + patience);
      m_stopping.store(true);
      // Wakes the reader from its wait on the pipe at once (without the
      // eventfd, it looks at the flag every 10 ms).
      const uint64_t one = 1;
      [[maybe_unused]] const bool woken =
          m_wake.get() >= 0 && ::write(m_wake.get(), &one, sizeof one) == sizeof one;
      m_thread.join();
    }
    return m_bytes;
  }

 private:
  void Run(int fd) {
    std::vector<uint8_t> buffer(static_cast<size_t>(kPipeBytes));
    for (;;) {
      int wait = -1;
      if (m_stopping.load()) {
        const auto now = std::chrono::steady_clock::now();
        if (m_bytes.size() >= m_wanted.load() || now >= m_deadline.load()) return;
        wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                    m_deadline.load() - now)
                                    .count());
      } else if (m_wake.get() < 0) {
        wait = 10;
      }
      pollfd p[2] = {{fd, POLLIN, 0}, {m_wake.get(), POLLIN, 0}};
      const int ready = ::poll(p, m_wake.get() >= 0 ? 2 : 1, wait);
      if (ready < 0 && errno != EINTR) return;
      if (ready <= 0 || !(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      if (m_bytes.size() + static_cast<size_t>(n) > kMaxBytes) return;
      m_bytes.insert(m_bytes.end(), buffer.begin(), buffer.begin() + n);
    }
  }

  std::vector<uint8_t> m_bytes;
  std::atomic<bool> m_stopping{false};
  std::atomic<size_t> m_wanted{0};
  std::atomic<std::chrono::steady_clock::time_point> m_deadline{};
  Fd m_wake;
  std::thread m_thread;
};

KWinShot Failed(std::string why) {
  KWinShot shot;
  shot.error = std::move(why);
  return shot;
}

}  // namespace

struct KWinWorkspaceRequest::Pending {
  std::unique_ptr<Fd> readEnd;  // outlives its reader
  std::unique_ptr<PipeReader> reader;
  QDBusPendingCall call{QDBusPendingCall::fromError(QDBusError())};
  std::string error;  // the request could not be made
};

bool KWinScreenshotAvailable(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QString::fromLatin1(kInterface) << QStringLiteral("Version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
  if (reply.type() != QDBusMessage::ReplyMessage) return false;
  return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt() >= 3;
}

KWinWorkspaceRequest::KWinWorkspaceRequest(const QDBusConnection& bus)
    : m_pending(std::make_unique<Pending>()) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    m_pending->error = "no pipe";
    return;
  }
  m_pending->readEnd = std::make_unique<Fd>(ends[0]);
  Fd writeEnd(ends[1]);
  ::fcntl(ends[0], F_SETPIPE_SZ, kPipeBytes);
  m_pending->reader = std::make_unique<PipeReader>(ends[0]);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kObject, kInterface, QStringLiteral("CaptureWorkspace"));
  // The pointer is never part of the picture; device pixels on scaled outputs.
  const QVariantMap options{{QStringLiteral("include-cursor"), false},
                            {QStringLiteral("native-resolution"), true}};
  call << options << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd.get()));
  m_pending->call = bus.asyncCall(call, kKWinTimeoutMs);
  // Our copies of the write end must go before the end of the data can come.
  call = QDBusMessage();
  writeEnd.Reset();
}

KWinWorkspaceRequest::~KWinWorkspaceRequest() = default;

KWinShot KWinWorkspaceRequest::Take() {
  Pending& p = *m_pending;
  if (!p.error.empty()) return Failed(p.error);
  p.call.waitForFinished();
  const QDBusMessage reply = p.call.reply();
  if (reply.type() == QDBusMessage::ErrorMessage) {
    KWinShot shot =
        Failed((reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    shot.notAuthorized = reply.errorName() == QLatin1String(kNotAuthorized);
    return shot;
  }
  // The answer's a{sv} arrives unconverted.
  QVariantMap results;
  const QVariant answer = reply.arguments().value(0);
  if (answer.canConvert<QDBusArgument>())
    answer.value<QDBusArgument>() >> results;
  else
    results = answer.toMap();
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const qlonglong stride = results.value(QStringLiteral("stride")).toLongLong();
  const auto format =
      static_cast<QImage::Format>(results.value(QStringLiteral("format")).toUInt());
  if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw") || width <= 0 ||
      height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
    return Failed("KWin answered with no picture");
  // A row's own bytes at the format's depth; KWin may pad rows beyond them.
  const size_t rowBytes =
      (static_cast<size_t>(width) * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8;
  if (stride < 0 || static_cast<unsigned long long>(stride) < rowBytes ||
      static_cast<size_t>(stride) > kMaxBytes / static_cast<size_t>(height))
    return Failed("KWin answered with rows of " + std::to_string(stride) + " bytes");
  const size_t expected = static_cast<size_t>(stride) * static_cast<size_t>(height);
  // KWin writes the pixels after its answer; the pipe ends when it is done.
  std::vector<uint8_t>& bytes =
      p.reader->Finish(expected, std::chrono::milliseconds(kKWinTimeoutMs));
  if (bytes.size() < expected)
    return Failed("KWin sent " + std::to_string(bytes.size()) + " of " +
                  std::to_string(expected) + " bytes");
  KWinShot shot;
  if (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32) {
    // Already B G R A in memory: the rows read become the picture.
    shot.picture = BitmapFromPremultipliedBgra(std::move(bytes), static_cast<size_t>(stride),
                                               width, height);
    return shot;
  }
  const QImage image =
      QImage(bytes.data(), width, height, static_cast<qsizetype>(stride), format)
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  shot.picture = BitmapFromPremultipliedBgra(
      image.constBits(), static_cast<size_t>(image.bytesPerLine()), width, height);
  return shot;
}

}  // namespace quillon
