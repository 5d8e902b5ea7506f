// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codecs/pixel_buffer.h"
#include "document/capture_doc.h"
#include "platform/clipboard.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "platform/text_rasterizer.h"
#include "platform/wait_cursor.h"

namespace quillon::test {

// Keeps every picture put on it.
class FakeClipboard : public Clipboard {
 public:
  bool SetImage(const Bitmap& picture) override {
    images.push_back(picture);
    return true;
  }
  Bitmap GetImage() override { return images.empty() ? Bitmap{} : images.back(); }
  std::vector<Bitmap> images;
};

class CountingWaitCursor : public WaitCursor {
 public:
  void BeginWaitCursor() override { ++begun; }
  void EndWaitCursor() override { ++ended; }
  int begun = 0;
  int ended = 0;
};

// A block font: every character is a cell kCell pixels wide and one line tall;
// a character other than a space inks the cell's left kInk columns. Lines break
// at spaces (a word wider than a line anywhere) and at "\n".
class FakeTextRasterizer : public TextRasterizer {
 public:
  static constexpr int kCell = 6;
  static constexpr int kInk = 4;
  TextPicture RenderText(const std::string& text, const TextFont& font, int width,
                         TextAlign align) override;
  int calls = 0;
  TextFont lastFont;
  int lastWidth = 0;
};

// An observer standing in for a window.
class FakeView : public CDocumentObserver {
 public:
  void OnUpdate(CDocumentObserver*) override { ++updates; }
  int updates = 0;
};

// A document over a memory profile, recording its messages.
struct DocumentFixture {
  MemoryProfile profile;
  RecordingUserMessages messages;
  FakeClipboard clipboard;
  CountingWaitCursor waitCursor;
  FakeTextRasterizer text;
  FakeView view;
  std::unique_ptr<CQuillonCaptureDoc> doc;

  // The default automatic-save name and the drag-out files are in `folder`.
  // `singleRun`: the document of one pipeline run, as the command line makes it.
  // `savedFilesStale` stands for the window's debounce of saved-file rewrites.
  explicit DocumentFixture(const std::string& folder = "/nonexistent", bool singleRun = false,
                           std::function<void()> savedFilesStale = nullptr);
  // Makes `picture` the source and runs the pipeline with no owner.
  void Load(const RgbBuffer& picture);
  // The shown picture's bytes.
  std::vector<uint8_t> Image() const;
};

RgbBuffer CopyOf(const RgbBuffer& picture);

}  // namespace quillon::test
