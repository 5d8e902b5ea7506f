// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

namespace quillon {

class CDocumentObserver;
class CQuillonCaptureDoc;

// Where a finished capture goes. Every way of capturing ends in FinishCapture: the
// window's capture commands and hot keys (a capture another start of the program
// handed over among them), a crop of the capture, and the `capture` subcommand.
struct CaptureDelivery {
  enum class File {
    kNone,        // no file: the screen could not be read (already told)
    kBySettings,  // the next automatic-save name, when automatic save ("Disk") is on
    kAutoSave,    // `name`, or the next automatic-save name when empty; format by extension
    kExport,      // `name` in the format of `exportChoice`, "-" standing for `standardOutput`
  };
  File file = File::kBySettings;
  std::string name;
  int exportChoice = 0;
  std::FILE* standardOutput = nullptr;
  // The window's view: in its name the picture goes to the clipboard when "Send"/
  // "Clipboard" is on, before the file is written. Null leaves that setting aside.
  CDocumentObserver* view = nullptr;
  // The picture also goes to the clipboard once the file is written (the command
  // line's --clipboard), whatever the settings say.
  bool clipboardAfterFile = false;
  // How a new picture was taken ("region", "window", "full", "crop" …), told to the
  // document's captureFinished; null when the source is the one finished before (a
  // cancelled capture or crop runs the pipeline again on it).
  const char* mode = nullptr;
  // The title of the window a window capture took, where known.
  std::string title;
};

// Runs the pipeline on the document's source (effects, accents, caption, annotations),
// then puts the picture on the clipboard and writes the file as `delivery` says, and
// last tells the document's captureFinished (the history keeps the picture). False
// when the pipeline left no picture or the file was not written; the document's
// messages have told why.
bool FinishCapture(CQuillonCaptureDoc& doc, const CaptureDelivery& delivery);

}  // namespace quillon
