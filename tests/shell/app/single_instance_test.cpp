// SPDX-License-Identifier: MIT
// One program per user and display, over a local socket.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <future>
#include <thread>

#include "shell/app/single_instance.h"

namespace quillon::test {
namespace {

// Exercises CSingleInstance over local sockets: taking a name, forwarding a command to the
// instance that holds it, delivering a message, and turning away bad lines, excess commands and
// another user's processes. The instance under test lives in the test's own thread and reacts only
// while that thread pumps Qt events. Clients therefore run on a worker thread or in a child
// process, while StartSecond or ServeUntil keeps the loop turning until they finish. Names built
// here carry the process id, so test programs running side by side do not meet on one socket.
QString UniqueName(const char* what) {
  return QStringLiteral("quillon-test-%1-%2").arg(getpid()).arg(QString::fromLatin1(what));
}

// Starts a second instance on another thread while this one serves events.
CSingleInstance::Role StartSecond(const QString& name, int command) {
  // Start needs an answer from the first instance, which comes only while the calling thread pumps
  // events, so it cannot run in that thread. The instance is built inside the lambda so that the
  // worker owns this QObject and destroys it before the result is ready.
  auto second = std::async(std::launch::async, [name, command] {
    CSingleInstance instance(name);
    return instance.Start(command);
  });
  QElapsedTimer clock;
  clock.start();
  // Polls the future a millisecond at a time and pumps events in between. After ten seconds the
  // pumping stops, and get() then blocks until the worker ends.
  while (second.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
         clock.elapsed() < 10000)
    QCoreApplication::processEvents();
  return second.get();
}

TEST(SingleInstance, ASecondStartHandsItsCommandToTheFirst) {
  const QString name = UniqueName("forward");
  CSingleInstance first(name);
  ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
  std::vector<int> received;
  QObject::connect(&first, &CSingleInstance::commandReceived,
                   [&](int id) { received.push_back(id); });
  EXPECT_EQ(StartSecond(name, 32780), CSingleInstance::Role::kForwarded);
  QElapsedTimer clock;
  // The second's return does not prove that the signal has already been emitted here, so pump
  // until it arrives or five seconds pass.
  clock.start();
  while (received.empty() && clock.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(received, std::vector<int>{32780});
}

TEST(SingleInstance, AnInstanceThatWentAwayLeavesNothingBehind) {
  const QString name = UniqueName("gone");
  {
    CSingleInstance first(name);
    ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
  }
  // The first instance was destroyed at the end of the scope above. If its name were still taken,
  // this start would report another role.
  CSingleInstance next(name);
  EXPECT_EQ(next.Start(32780), CSingleInstance::Role::kPrimary);
}

// Pumps events until `done` or `ms` have passed.
template <class Done>
void ServeUntil(Done done, int ms) {
  // `done` is tested before events are handled, so a condition that already holds costs no
  // pumping. A `done` that stays false makes this a pause of `ms` during which sockets are still
  // served.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Sends raw lines on one connection each, from another thread; the answers.
std::vector<std::string> SendLines(const QString& name, const std::vector<QByteArray>& lines) {
  // The lines go out one after another, each waiting for its answer. A failed connection ends the
  // list early, so the result can be shorter than `lines`.
  auto sent = std::async(std::launch::async, [name, lines] {
    std::vector<std::string> answers;
    for (const QByteArray& line : lines) {
      QLocalSocket socket;
      socket.connectToServer(QDir(CSingleInstance::PrivateRuntimeFolder()).filePath(name));
      if (!socket.waitForConnected(2000)) return answers;
      socket.write(line);
      socket.waitForBytesWritten(2000);
      // When no reply comes within three seconds, or the connection closes without one, readAll
      // gives an empty string. That is how a silent refusal is told from "no".
      socket.waitForReadyRead(3000);
      answers.push_back(socket.readAll().toStdString());
    }
    return answers;
  });
  ServeUntil(
      [&] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
      30000);
  return sent.get();
}

TEST(SingleInstance, OnlyTheOneCommandIsTakenAndAtABoundedRate) {
  const QString name = UniqueName("rate");
  ASSERT_FALSE(CSingleInstance::PrivateRuntimeFolder().isEmpty());
  CSingleInstance first(name);
  ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
  int received = 0;
  QObject::connect(&first, &CSingleInstance::commandReceived, [&](int) { ++received; });
  // In order: another number, plain text, the right number with a trailing space, an overlong
  // line, and the right number without its newline. The first three are answered "no"; the last
  // two get no answer at all.
  const std::vector<std::string> refused = SendLines(
      name, {"32781\n", "hello world\n", "32780 \n", QByteArray(300, '3') + "\n", "32780"});
  EXPECT_EQ(refused, (std::vector<std::string>{"no\n", "no\n", "no\n", "", ""}));
  EXPECT_EQ(received, 0);

  QElapsedTimer clock;
  clock.start();
  const std::vector<std::string> answers =
      SendLines(name, std::vector<QByteArray>(30, QByteArrayLiteral("32780\n")));
  // Rounds up to whole seconds: a run of 2400 ms gives 2 + 1 = 3, so three seconds' worth of
  // commands may pass. A run shorter than a second still allows one second's worth instead of
  // zero.
  const int seconds = static_cast<int>(clock.elapsed() / 1000) + 1;
  // Thirty entries mean that thirty connections were made, not that thirty commands were accepted.
  EXPECT_EQ(answers.size(), 30u);
  EXPECT_GE(received, 1);
  EXPECT_LE(received, CSingleInstance::kMaxCommandsPerSecond * seconds);
}

// Another user's process, through setpriv as user nobody: the tests need root.
class OtherUserTest : public ::testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running, so the bodies can rely on root rights,
  // setpriv and m_python.
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // The system's python: one under the caller's home may be closed to others.
    m_python = QStandardPaths::findExecutable(QStringLiteral("python3"),
                                              {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || m_python.isEmpty())
      GTEST_SKIP() << "needs setpriv and python3";
  }
  QString m_python;
  // Starts python code as uid and gid 65534.
  std::unique_ptr<QProcess> AsOtherUser(const QString& code, const QStringList& args = {}) {
    auto process = std::make_unique<QProcess>();
    // Python puts what follows the -c code into sys.argv from index 1, so args[0] is sys.argv[1]
    // in the scripts. Clearing the groups keeps the child from reaching files through root's
    // supplementary groups.
    process->start(
        QStringLiteral("setpriv"),
        QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups"), m_python, QStringLiteral("-c"), code} +
            args);
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
  }
  static int Finish(QProcess& process, int ms = 20000) {
    // Events are served while waiting because the child talks to an instance living in this
    // thread; a plain waitForFinished would leave its connections unserved.
    ServeUntil([&] { return process.state() == QProcess::NotRunning; }, ms);
    if (process.state() != QProcess::NotRunning) process.kill();
    process.waitForFinished(5000);
    return process.exitCode();
  }
};

// Connects to ADDRESS (a path, or a name after "@" for an abstract one), sends
// the command and exits 0 only when the program answered "ok".
const char* const kAsk = R"(
import socket, sys
address = sys.argv[1]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(3)
try:
    s.connect("\0" + address[1:] if address.startswith("@") else address)
    s.sendall(b"32780\n")
    answer = s.recv(16)
except OSError:
    answer = b""
sys.exit(0 if answer.startswith(b"ok") else 3)
)";

long ResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  // A line such as "VmRSS:   5120 kB" loses its six-character label and the blanks around it, and
  // the part before the next space gives 5120. Without such a line the result is 0.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return 0;
}

TEST_F(OtherUserTest, CannotMakeTheProgramAnswer) {
  // The first pass puts the socket in the private folder, where the address is a file path. The
  // second gives an empty folder, so the name is an abstract one and no folder permissions stand
  // in front of it.
  for (const bool abstract : {false, true}) {
    const QString name = UniqueName(abstract ? "ask-abstract" : "ask");
    const QString folder = abstract ? QString() : CSingleInstance::PrivateRuntimeFolder();
    CSingleInstance first(name, folder);
    ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
    int received = 0;
    QObject::connect(&first, &CSingleInstance::commandReceived, [&](int) { ++received; });
    const QString address = abstract ? QStringLiteral("@") + name : QDir(folder).filePath(name);
    auto ask = AsOtherUser(QString::fromUtf8(kAsk), {address});
    // The script exits with 3 both when it cannot connect and when the reply is not "ok", so
    // either way of turning it away passes.
    EXPECT_EQ(Finish(*ask), 3) << abstract;
    EXPECT_EQ(received, 0) << abstract;
  }
}

TEST_F(OtherUserTest, CannotStopALaterStartByTakingTheName) {
  const QString name = UniqueName("squat");
  // Prints "ready" only after bind and listen, so waiting for that output ensures the name is held
  // before the starts below. It answers "ok" to each connection, as a running program would.
  auto squat = AsOtherUser(QStringLiteral(R"(
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0" + sys.argv[1]); s.listen(8)
print("ready", flush=True)
while True:
    c, _ = s.accept(); c.sendall(b"ok\n"); c.close()
)"),
                           {name});
  ASSERT_TRUE(squat->waitForReadyRead(10000));
  // The private folder is out of the other user's reach: a start there is the primary.
  CSingleInstance inFolder(name);
  testing::internal::CaptureStderr();
  EXPECT_EQ(inFolder.Start(32780), CSingleInstance::Role::kPrimary);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Without one, the held name is not taken for a running program, and it says so.
  CSingleInstance byName(name, QString());
  testing::internal::CaptureStderr();
  // The holder's "ok" must not lead to kForwarded, or the command would be lost to a foreign
  // process.
  EXPECT_EQ(byName.Start(32780), CSingleInstance::Role::kFailed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("held by a process of user 65534"),
            std::string::npos);
  squat->kill();
  squat->waitForFinished(5000);
}

TEST_F(OtherUserTest, CannotGrowItsMemoryByFlooding) {
  const QString name = UniqueName("flood");
  CSingleInstance first(name, QString());
  ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
  // Gives the fresh instance time to settle, so that its own start-up memory is part of the
  // baseline.
  ServeUntil([] { return false; }, 200);
  const long before = ResidentKiB();
  // For three seconds: connections by the hundred, each sending a megabyte.
  auto flood = AsOtherUser(QStringLiteral(R"(
import socket, sys, time, threading
def one():
    end = time.time() + 3
    while time.time() < end:
        try:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.settimeout(0.5)
            s.connect("\0" + sys.argv[1])
            s.sendall(b"x" * (1 << 20))
        except OSError:
            pass
threads = [threading.Thread(target=one) for _ in range(16)]
for t in threads: t.start()
for t in threads: t.join()
)"),
                           {name});
  Finish(*flood);
  ServeUntil([] { return false; }, 300);
  // The limit is 16 MiB, which equals a single one-megabyte message from each of the 16 threads.
  // Keeping what was sent over three seconds would go past it.
  EXPECT_LT(ResidentKiB() - before, 16 * 1024);
  // Still the running program for this user.
  int received = 0;
  // Connected only after the flood, so the count covers just the start made below.
  QObject::connect(&first, &CSingleInstance::commandReceived, [&](int) { ++received; });
  auto second = std::async(std::launch::async, [name] {
    CSingleInstance instance(name, QString());
    return instance.Start(32780);
  });
  ServeUntil([&] { return received > 0; }, 10000);
  EXPECT_EQ(second.get(), CSingleInstance::Role::kForwarded);
  EXPECT_EQ(received, 1);
}

TEST(SingleInstance, ACommandLineDeliversACaptureWithoutEverListening) {
  const QString name = UniqueName("deliver");
  auto deliver = [&name](QByteArray message) {
    // Each call builds its own client on a worker, since Deliver needs the answer of an instance
    // served by this thread. The result is true only when the message was accepted.
    auto done = std::async(std::launch::async, [name, message] {
      CSingleInstance client(name);
      return client.Deliver(message);
    });
    ServeUntil(
        [&] { return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
        10000);
    return done.get();
  };
  EXPECT_FALSE(deliver("capture region"));  // nothing runs, and the client did not become it
  // The third argument lists the first words that are accepted here: "capture region" passes by
  // its first word, while "paint region" matches neither entry.
  CSingleInstance first(name, CSingleInstance::PrivateRuntimeFolder(),
                        {QByteArrayLiteral("32780"), QByteArrayLiteral("capture")});
  ASSERT_EQ(first.Start(32780), CSingleInstance::Role::kPrimary);
  std::vector<QList<QByteArray>> received;
  QObject::connect(&first, &CSingleInstance::messageReceived,
                   [&](const QList<QByteArray>& words) { received.push_back(words); });
  EXPECT_TRUE(deliver("capture region"));
  EXPECT_FALSE(deliver("paint region"));  // refused: the command line captures by itself
  ServeUntil([&] { return !received.empty(); }, 5000);
  // Both deliveries are over by now, so a single entry also shows that the refused message raised
  // no signal.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (QList<QByteArray>{"capture", "region"}));
}

TEST(SingleInstance, TheNameHoldsTheUserAndDisplay) {
  const QString name = CSingleInstance::DefaultName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("quillon-%1-").arg(getuid()))) << name.toStdString();
  // A display is commonly written like ":0", and that colon must not get into the name.
  EXPECT_FALSE(name.contains(QLatin1Char(':')));
}

}  // namespace
}  // namespace quillon::test
