// SPDX-License-Identifier: MIT
// One program per user and display, over a local socket.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <future>
#include <thread>

#include "shell/app/single_instance.h"

namespace quillon::test {
namespace {

QString UniqueName(const char* what) {
  return QStringLiteral("quillon-test-%1-%2").arg(getpid()).arg(QString::fromLatin1(what));
}

// Starts a second instance on another thread while this one serves events.
CSingleInstance::Role StartSecond(const QString& name, int command) {
  auto second = std::async(std::launch::async, [name, command] {
    CSingleInstance instance(name);
    return instance.Start(command);
  });
  QElapsedTimer clock;
  clock.start();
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
  QObject::connect(&first, &CSingleInstance::commandReceived, [&](int id) { received.push_back(id); });
  EXPECT_EQ(StartSecond(name, 32780), CSingleInstance::Role::kForwarded);
  QElapsedTimer clock;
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
  CSingleInstance next(name);
  EXPECT_EQ(next.Start(32780), CSingleInstance::Role::kPrimary);
}

TEST(SingleInstance, TheNameHoldsTheUserAndDisplay) {
  const QString name = CSingleInstance::DefaultName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("quillon-%1-").arg(getuid()))) << name.toStdString();
  EXPECT_FALSE(name.contains(QLatin1Char(':')));
}

}  // namespace
}  // namespace quillon::test
