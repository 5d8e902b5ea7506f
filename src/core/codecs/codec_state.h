// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "codecs/codec_errors.h"
#include "codecs/pixel_buffer.h"

namespace quillon {

class ThreadPool;
class UserMessages;

// Progress report: nonzero continues, zero cancels the operation (error 14).
using CodecProgressCallback = int (*)(int done, int total);

struct CodecResolution {
  int x;
  int y;
  int unit;
};

struct PngBackgroundColour {
  uint8_t index = 0;
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t grey = 0;
};

struct PngTextChunk {
  std::string key;
  std::string text;
  int compressed = 0;
};

struct TiffResolution {
  int unit;
  int x;
  int y;
};

// The codec layer's state of one thread: created with these defaults on first
// use, lives as long as the thread. Each thread sees only its own.
struct CodecThreadState {
  CodecProgressCallback progress = nullptr;
  int depth = 0;
  CodecResolution pngReadResolution{1, 1, 0};
  CodecResolution pngWriteResolution{1, 1, 0};
  double pngScreenGamma = 2.9;
  PngBackgroundColour pngBackground;
  std::vector<PngTextChunk> pngReadText;
  std::vector<PngTextChunk> pngWriteText;  // emptied by every PNG write
  TiffResolution tiffReadResolution{1, 1, 1};
  int jpegDctMethod = 0;  // 0 library default, 1 accurate integer, 2 fast integer, 3 float
  CodecResolution jpegReadDensity{1, 1, 0};
  CodecResolution jpegWriteDensity{1, 1, 0};
  std::vector<std::string> jpegReadComments;
  std::vector<std::string> jpegWriteComments;  // kept after a write
  // The most pixels a picture read from a file may have: the program's
  // largest picture; the fuzz targets lower it so one input costs little time.
  uint64_t readPixelLimit = kMaxImagePixels;
  int showMessageBoxes = 0;
  int lastError = 0;
  // The system's reason for the last error when a file operation failed
  // ("No space left on device"), empty otherwise; cleared with the error.
  std::string systemReason;
  // The decoding library's own words for the last error when it gave some
  // ("Not a PNG file"), empty otherwise; cleared with the error.
  std::string libraryMessage;
  // Where the message boxes of showMessageBoxes go; none means they are dropped.
  UserMessages* messages = nullptr;
  // The threads this thread's pictures are shared among in row bands; none: this one only.
  ThreadPool* pool = nullptr;
  // Called before each band of work this thread runs by itself (without a pool):
  // a writer in the background waits there while the program needs the machine.
  std::function<void()> beforeBand;
};

// The calling thread's state.
CodecThreadState& GetCodecThreadState();

// Whether a w x h picture is within the calling thread's readPixelLimit.
bool ReadPixelsAllowed(uint64_t w, uint64_t h);

// The calling thread's last error.
int GetLastCodecError();

// Sets the calling thread's last error.
void SetCodecError(int code);

// Marks one public codec operation for its lifetime: clears the last error and
// keeps the nesting depth, so only the outermost operation reports progress.
class CodecCall {
 public:
  CodecCall();
  ~CodecCall();
  CodecCall(const CodecCall&) = delete;
  CodecCall& operator=(const CodecCall&) = delete;

  // Sets the error and returns false, for `return call.Fail(code);`.
  bool Fail(int code);
  // The same, keeping errno's text as the system's reason.
  bool FailWithSystemReason(int code);

 private:
  CodecThreadState& m_state;
};

// Keeps errno's text as the system's reason for the failure `code` of a file
// operation just made, and returns `code`.
int WithSystemReason(int code);

// Keeps a decoding library's message for the calling thread's current error
// (from inside the library's error callback: never throws).
void KeepLibraryMessage(const char* text) noexcept;

// Runs a step that returns a codec error code; an allocation that fails
// anywhere in it (std::bad_alloc) is the out-of-memory error, never an abort.
template <class Step>
int WithoutAllocationFailure(Step&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    return kCodecNoMemory;
  }
}

// Consults the progress callback when the operation is the outermost one.
// Returns false (and sets error 14) when the callback asked to cancel.
bool CodecProgress(int done, int total);

}  // namespace quillon
