// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "document/capture_doc.h"
#include "platform/clipboard.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "support/test_support.h"

namespace quillon::test {

// A clipboard that counts what it was given.
class CountingClipboard : public Clipboard {
 public:
  bool SetImage(const Bitmap&) override {
    ++sets;
    return true;
  }
  Bitmap GetImage() override { return {}; }
  int sets = 0;
};

// Counts pipeline runs: every run tells the views.
class CountingObserver : public CDocumentObserver {
 public:
  void OnUpdate(CDocumentObserver*) override { ++updates; }
  int updates = 0;
};

// A document over an in-memory profile with a small capture in it.
struct ShellFixture {
  ShellFixture() {
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    services.clipboard = &clipboard;
    services.autoSaveFolder = services.userFolder = dir.path().string();
    doc = std::make_unique<CQuillonCaptureDoc>(services);
    doc->ReplaceSource(SolidPicture(10, 10, 40, 80, 120));
    doc->ApplyEffects(nullptr);
    doc->AddObserver(&observer);
  }
  ~ShellFixture() { doc->RemoveObserver(&observer); }

  TempDir dir;
  MemoryProfile profile;
  RecordingUserMessages messages;
  CountingClipboard clipboard;
  CountingObserver observer;
  std::unique_ptr<CQuillonCaptureDoc> doc;
};

// Runs `act` on the next modal dialog once it is shown (then the caller's
// modal call returns when act closes it).
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (auto* any = qobject_cast<QDialog*>(QApplication::activeModalWidget())) any->reject();
      ADD_FAILURE() << "the expected dialog did not open";
      return;
    }
    act(dialog);
  });
}

}  // namespace quillon::test
