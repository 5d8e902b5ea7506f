// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <memory>
#include <string>

#include "platform/bitmap.h"

namespace quillon {

// KWin's own screenshot interface (org.kde.KWin.ScreenShot2) hands the raw
// pixels of every output over a pipe, without a file and without the
// pointer. KWin lets only programs whose installed desktop entry names the
// interface (X-KDE-DBUS-Restricted-Interfaces) use it.

// Whether KWin offers the interface at a version that pictures the whole
// desktop (CaptureWorkspace, version 3 and later).
bool KWinScreenshotAvailable(const QDBusConnection& bus);

// One picture of the whole desktop in device pixels, the pointer left out.
struct KWinShot {
  Bitmap picture;              // empty when there is none
  bool notAuthorized = false;  // KWin refuses this program
  std::string error;           // what went wrong otherwise
};

// One picture asked for when this is made: KWin works on it (and its pixels
// are read on a thread) while the caller does other things, until Take.
class KWinWorkspaceRequest {
 public:
  explicit KWinWorkspaceRequest(const QDBusConnection& bus);
  ~KWinWorkspaceRequest();
  KWinWorkspaceRequest(const KWinWorkspaceRequest&) = delete;
  KWinWorkspaceRequest& operator=(const KWinWorkspaceRequest&) = delete;

  // Waits for KWin's answer and its pixels; once.
  KWinShot Take();

 private:
  struct Pending;
  std::unique_ptr<Pending> m_pending;
};

// How long a grab waits for KWin's answer and its pixels.
inline constexpr int kKWinTimeoutMs = 10000;

}  // namespace quillon
