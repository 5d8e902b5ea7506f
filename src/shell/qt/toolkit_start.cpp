// SPDX-License-Identifier: MIT
#include "shell/qt/toolkit_start.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/debug_output.h"
#include "shell/qt/qt_texts.h"

namespace quillon {

namespace {

// The first sentence of Qt's fatal message, the reason in its own words.
std::string FirstSentence(const QString& message) {
  std::string text = message.toStdString();
  const size_t end = text.find_first_of(".\n");
  // A message with neither a full stop nor a newline is kept whole.
  if (end != std::string::npos) text.resize(end);
  return text;
}

[[noreturn]] void EndWithOneLine(const QString& message) {
  // With the variable set to xcb, " (xcb)" stands between the fixed text and the reason; unset,
  // nothing does.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string line = std::string("quillon: ") + qt_texts::kToolkitCannotStart +
                           (platform ? std::string(" (") + platform + ")" : "") + ": " +
                           FirstSentence(message) + "\n";
  std::fputs(line.c_str(), stderr);
  // _exit flushes no streams, so the line is flushed here.
  std::fflush(stderr);
  ::_exit(1);
}

// A fatal message does not return from this handler, so Qt never reaches its own abort.
void StartingMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) EndWithOneLine(message);
  DebugOutput(message.toStdString());
}

void DebugMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
  DebugOutput(message.toStdString());
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard(ToolkitMessages afterwards) : m_afterwards(afterwards) {
  // The handler is process-wide and the previous one is not kept: the destructor sets one of two
  // fixed choices instead of restoring it.
  qInstallMessageHandler(StartingMessages);
}

ToolkitStartGuard::~ToolkitStartGuard() {
  // No handler is Qt's own, on standard error.
  qInstallMessageHandler(m_afterwards == ToolkitMessages::kDebugOnly ? DebugMessages : nullptr);
}

}  // namespace quillon
