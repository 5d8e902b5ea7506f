// SPDX-License-Identifier: MIT
#include "codecs/codec_state.h"

#include <cerrno>

#include "codecs/codec_errors.h"
#include "codecs/file_handle.h"

namespace quillon {

// Keeps one state object per thread and works on it without locks. A public operation opens a
// scope that clears the last error and its texts and raises the depth; failures then store a code,
// and progress reports use the depth to find the outermost operation.
CodecThreadState& GetCodecThreadState() {
  thread_local CodecThreadState state;
  return state;
}

int GetLastCodecError() { return GetCodecThreadState().lastError; }

void SetCodecError(int code) { GetCodecThreadState().lastError = code; }

CodecCall::CodecCall() : m_state(GetCodecThreadState()) {
  m_state.lastError = kCodecOk;
  m_state.systemReason.clear();
  m_state.libraryMessage.clear();
  ++m_state.depth;
}

CodecCall::~CodecCall() { --m_state.depth; }

bool CodecCall::Fail(int code) {
  m_state.lastError = code;
  return false;
}

bool CodecCall::FailWithSystemReason(int code) { return Fail(WithSystemReason(code)); }

int WithSystemReason(int code) {
  // Read errno before any other call can change it; a zero is reported as EIO.
  const int error = errno;
  GetCodecThreadState().systemReason = FileErrorText(error != 0 ? error : EIO);
  return code;
}

void KeepLibraryMessage(const char* text) noexcept {
  try {
    // The assignment may allocate; if that throws, the message is lost but nothing escapes.
    GetCodecThreadState().libraryMessage = text ? text : "";
  } catch (...) {
  }
}

bool CodecProgress(int done, int total) {
  CodecThreadState& state = GetCodecThreadState();
  // Depth is 2 or more inside a nested operation and 0 outside any, and neither reports.
  if (state.depth != 1 || state.progress == nullptr) return true;
  if (state.progress(done, total) != 0) return true;
  state.lastError = kCodecCancelled;
  return false;
}

bool ReadPixelsAllowed(uint64_t w, uint64_t h) {
  const uint64_t limit = GetCodecThreadState().readPixelLimit;
  return w <= limit && h <= limit && w * h <= limit;
}

}  // namespace quillon
